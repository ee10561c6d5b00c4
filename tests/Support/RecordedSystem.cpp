/*
 * Builds a small imitation of sysfs and a mount table inside a temporary folder that is removed
 * with the object. Disks are laid out as plain files and relative links, so a look-up can go from
 * a device number to the disk's folder and on to its hardware. A file or link that cannot be made
 * fails the running test without stopping it.
 */
#include "Support/RecordedSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace TestVolumes {

RecordedSystem::RecordedSystem() {
    QDir().mkpath(dir_.filePath("sys"));
    QDir().mkpath(dir_.filePath("disk"));
    // Made empty here, so the table can be opened even when mount() is never called.
    QFile table(dir_.filePath("mountinfo"));
    if (!table.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot make " << table.fileName().toStdString();
}

void RecordedSystem::file(const QString& path, const QByteArray& content) {
    const QString full = dir_.filePath("sys/" + path);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    // WriteOnly truncates: a second call for the same path replaces the content.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) ADD_FAILURE() << full.toStdString();
}

void RecordedSystem::link(const QString& path, const QString& target) {
    const QString full = dir_.filePath("sys/" + path);
    QDir().mkpath(QFileInfo(full).path());
    // Fails when the path is already taken, so each device number can be used once.
    if (!QFile::link(target, full)) ADD_FAILURE() << "cannot link " << full.toStdString();
}

void RecordedSystem::disk(const QString& devicePath, const QString& name, const QString& number,
                          const QString& partNumber, const QByteArray& removable, const QByteArray& rotational) {
    const QString node = "devices/" + devicePath + "/block/" + name;
    file(node + "/removable", removable + "\n");
    file(node + "/queue/rotational", rotational + "\n");
    // Two steps up from sys/dev/block is sys, so 8:16 leads to sys/devices/…/block/sdb.
    link("dev/block/" + number, "../../" + node);
    if (!partNumber.isEmpty()) {
        file(node + "/" + name + "1/partition", "1\n");
        link("dev/block/" + partNumber, "../../" + node + "/" + name + "1");
    }
    // Three steps up from the disk's node is the parent of its device folder, so the folder's last
    // name leads back in: ../../../6:0:0:0 for the USB reader.
    if (devicePath != u"virtual") link(node + "/device", "../../../" + devicePath.section(u'/', -1));
}

void RecordedSystem::typicalDisks() {
    const QString usb = "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0";
    disk(usb, "sdb", "8:16", "8:17", "1", "1");
    // Vendor and model lie in the device folder, reached from block/sdb through its "device" link.
    file("devices/" + usb + "/vendor", "Generic \n");
    file("devices/" + usb + "/model", "STORAGE DEVICE  \n");
    file("devices/" + usb + "/scsi_level", "7\n");
    const QString mmc = "platform/fe320000.mmc/mmc_host/mmc1/mmc1:aaaa";
    disk(mmc, "mmcblk0", "179:0", "179:1", "0", "0");
    file("devices/" + mmc + "/name", "SD64G\n");
    const QString sata = "pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0";
    disk(sata, "sda", "8:0", "8:1", "0", "1");
    file("devices/" + sata + "/vendor", "ATA     \n");
    file("devices/" + sata + "/model", "ST2000DM008-2FR1\n");
    file("devices/" + sata + "/scsi_level", "6\n");
    const QString nvme = "pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0";
    disk(nvme, "nvme0n1", "259:0", "259:1", "0", "0");
    file("devices/" + nvme + "/model", "Samsung SSD 980 PRO 1TB\n");
    disk("virtual", "loop3", "7:3", "", "0", "1");
}

void RecordedSystem::mount(const QByteArray& line) {
    QFile table(dir_.filePath("mountinfo"));
    if (!table.open(QIODevice::Append) || table.write(line + "\n") != line.size() + 1) {
        ADD_FAILURE() << "cannot write the mount table";
    }
}

Platform::VolumeSources RecordedSystem::sources() const {
    return {.mountInfo = dir_.filePath("mountinfo"), .sysfs = dir_.filePath("sys"), .devDisk = dir_.filePath("disk"),
            .probeDevices = false};
}

}  // namespace TestVolumes
