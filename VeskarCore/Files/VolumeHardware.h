#pragma once
#include "VeskarCore/Files/MediumType.h"
#include "Platform/Volumes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <variant>

// What the system knows of the device behind a mounted volume: whether its
// medium comes out, whether it ejects, whether it is built in, its bus and
// model, solid state or spinning, disk image, network or system volume, its
// file system and capacity. Looked up fresh each time; never fails.
struct VolumeHardware {
    bool removable = false;
    bool ejectable = false;
    bool isInternal = false;
    std::optional<QString> deviceProtocol;  // "USB", "Secure Digital", "Disk Image", "SATA", "NVMe"…
    std::optional<QString> model;           // vendor and model, joined by one space
    MediumType medium = MediumType::unknown;
    bool isDiskImage = false;
    bool isNetwork = false;
    bool isSystem = false;
    std::optional<QString> fileSystem;
    int64_t capacity = 0;

    bool operator==(const VolumeHardware&) const = default;

    // The protocol names Secure Digital, in any letter case.
    bool isSecureDigital() const;
    // Secure Digital, or a model text that contains one of cardReaderWords().
    bool isCardReader() const;
    // The file system's name contains "FAT" (FAT, exFAT), in any letter case.
    bool isCardFormatted() const;
    // The lower-case words that mark a card reader's model, in the order they are tried.
    static const QStringList& cardReaderWords();

    // The platform's raw answers, before they are combined. The lookup fills
    // them from the mount table, statvfs and sysfs; tests give recorded ones.
    struct Answers {
        // The volume's own flags; nothing when they could not be read at all.
        struct VolumeValues {
            std::optional<bool> isLocal, isRemovable, isEjectable, isInternal, isRootFileSystem;
        };
        std::optional<VolumeValues> volume;
        // Its format name and total size; nothing when they could not be read.
        struct FormatValues {
            std::optional<QString> description;
            std::optional<int64_t> totalCapacity;
        };
        std::optional<FormatValues> format;
        // The device's description, keyed by descriptionKeys; a value of the
        // wrong kind counts as not given. Nothing when the device is unknown.
        using Value = std::variant<bool, QString>;
        std::optional<std::map<QString, Value>> description;
        // The device's "Medium Type": "Solid State", "Rotational", or anything else.
        std::optional<QString> mediumType;
    };
    // Keys of Answers::description.
    struct Keys {
        static inline const QString mediaRemovable = QStringLiteral("MediaRemovable");
        static inline const QString mediaEjectable = QStringLiteral("MediaEjectable");
        static inline const QString deviceInternal = QStringLiteral("DeviceInternal");
        static inline const QString volumeNetwork = QStringLiteral("VolumeNetwork");
        static inline const QString deviceProtocol = QStringLiteral("DeviceProtocol");
        static inline const QString deviceVendor = QStringLiteral("DeviceVendor");
        static inline const QString deviceModel = QStringLiteral("DeviceModel");
        static inline const QString mediaName = QStringLiteral("MediaName");
    };

    // The facts the answers add up to (a pure function).
    static VolumeHardware combine(const Answers& answers);
    // "Solid State" → ssd, "Rotational" → hdd, anything else → unknown.
    static MediumType mediumFrom(const std::optional<QString>& mediumType);

    // What Linux says of the volume mounted at the path, as Answers: the mount
    // table and statvfs for the volume's values, sysfs for the device behind it
    // (bus: usb → "USB", mmc → "Secure Digital", loop → "Disk Image"; the
    // rotational flag counts only for SATA and NVMe disks, since loop devices
    // and many USB readers always say rotational; a disk behind a port the
    // kernel marks removable, such as a Thunderbolt enclosure, ejects and is
    // not internal).
    static Answers answers(const QString& mountPoint, const Platform::VolumeSources& sources = {});
    // combine(answers(mountPoint)). A path that is no mount point gives the empty facts.
    static VolumeHardware lookup(const QString& mountPoint, const Platform::VolumeSources& sources = {});
};
