#pragma once
#include "Platform/Volumes.h"

#include <QString>
#include <QTemporaryDir>

namespace TestVolumes {

// A recorded sysfs tree and mount table in a private temporary folder, for
// look-ups of volume and hardware facts without the machine's own devices:
//
//     RecordedSystem sys;
//     sys.disk("pci0000:00/…/usb2/2-1/…/6:0:0:0", "sdb", "8:16", "8:17", "1", "1");
//     sys.file("devices/…/6:0:0:0/model", "SD/MMC\n");
//     sys.mount("30 1 8:17 / /media/me/CARD rw - vfat /dev/sdb1 rw");
//     VolumeHardware::lookup("/media/me/CARD", sys.sources());
class RecordedSystem {
public:
    RecordedSystem();

    // A file below the sysfs root (parents made as needed).
    void file(const QString& path, const QByteArray& content);
    // A symbolic link below the sysfs root.
    void link(const QString& path, const QString& target);
    // A whole disk at devices/<devicePath>/block/<name> with its "removable"
    // and "queue/rotational" flags, its dev/block/<number> link and, when
    // partNumber is given, one partition <name>1 linked as dev/block/<partNumber>.
    // When the device folder exists its "device" link is made too.
    void disk(const QString& devicePath, const QString& name, const QString& number, const QString& partNumber,
              const QByteArray& removable, const QByteArray& rotational);
    // A machine's worth of disks, with device numbers:
    //   sdb     8:16, partition 8:17    USB card reader, removable, says rotational;
    //           vendor "Generic", model "STORAGE DEVICE" (padded with spaces as sysfs does)
    //   mmcblk0 179:0, partition 179:1  built-in SD slot, name "SD64G"
    //   sda     8:0, partition 8:1      SATA hard disk, vendor "ATA", model "ST2000DM008-2FR1"
    //   nvme0n1 259:0, partition 259:1  NVMe SSD, model "Samsung SSD 980 PRO 1TB"
    //   loop3   7:3                     loop device (says rotational)
    void typicalDisks();
    // One line of the recorded mount table.
    void mount(const QByteArray& mountInfoLine);

    // Where the look-ups should read: this tree and table, no /dev/disk links,
    // no device probing.
    Platform::VolumeSources sources() const;

private:
    QTemporaryDir dir_;
};

}  // namespace TestVolumes
