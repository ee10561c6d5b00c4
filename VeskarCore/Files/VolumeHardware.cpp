/*
 * Gathers what the system knows of a mounted volume and boils it down to one set of hardware
 * facts. lookup() runs two steps: answers() asks the platform about the mount, its format and its
 * block device, and combine() merges the replies without asking the system anything. The steps
 * meet in the texts and keys of Answers, so a protocol or medium text changed in one must be
 * changed in the other. A reply that is missing leaves a default or an earlier, coarser value
 * standing.
 */
#include "VeskarCore/Files/VolumeHardware.h"

#include <QFile>
#include <QHash>

namespace {

using Description = std::map<QString, VolumeHardware::Answers::Value>;

// A missing key and a value of another type both count as no answer, so the caller's value_or
// fallback applies; a stored false is an answer and overrides it.
std::optional<bool> flag(const Description& d, const QString& key) {
    const auto it = d.find(key);
    if (it == d.end()) return std::nullopt;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    return std::nullopt;
}

// Text values are trimmed of spaces and tabs; an empty result is not given.
std::optional<QString> text(const Description& d, const QString& key) {
    const auto it = d.find(key);
    if (it == d.end()) return std::nullopt;
    const QString* s = std::get_if<QString>(&it->second);
    if (!s) return std::nullopt;
    qsizetype start = 0, end = s->size();
    while (start < end && (s->at(start) == u' ' || s->at(start) == u'\t')) ++start;
    while (end > start && (s->at(end - 1) == u' ' || s->at(end - 1) == u'\t')) --end;
    if (start == end) return std::nullopt;
    return s->mid(start, end - start);
}

}  // namespace

bool VolumeHardware::isSecureDigital() const {
    return deviceProtocol && deviceProtocol->contains(u"Secure Digital", Qt::CaseInsensitive);
}

const QStringList& VolumeHardware::cardReaderWords() {
    static const QStringList words{"card reader", "cardreader", "reader",       "sd card",   "sdcard",  "sdxc",
                                   "sdhc",        "microsd",    "micro sd",     "cfexpress", "cfast",   "compactflash",
                                   "xqd",         "sd/mmc",     "sd-mmc",       "sd_mmc",    "sd mmc",  "mmc",
                                   "multi-card",  "multicard",  "memory card"};
    return words;
}

bool VolumeHardware::isCardReader() const {
    if (isSecureDigital()) return true;
    const QString lower = model.value_or(QString()).toLower();
    // Only the model is lowered, so a word with a capital letter in the list would never match.
    // Matching is by substring: "USB SD/MMC" becomes "usb sd/mmc" and is found through "sd/mmc".
    for (const QString& word : cardReaderWords()) {
        if (lower.contains(word)) return true;
    }
    return false;
}

// Upper-casing lets "exFAT" match as "EXFAT"; an unknown file system becomes an empty text and
// doesn't match.
bool VolumeHardware::isCardFormatted() const { return fileSystem.value_or(QString()).toUpper().contains(u"FAT"); }

// The texts must match exactly what answers() stores; no answer equals neither of them and gives
// unknown.
MediumType VolumeHardware::mediumFrom(const std::optional<QString>& mediumType) {
    if (mediumType == u"Solid State") return MediumType::ssd;
    if (mediumType == u"Rotational") return MediumType::hdd;
    return MediumType::unknown;
}

VolumeHardware VolumeHardware::combine(const Answers& answers) {
    VolumeHardware hw;
    bool networkByVolume = false;
    if (answers.volume) {
        const Answers::VolumeValues& v = *answers.volume;
        // Only an explicit "not local" makes a network volume; an absent answer doesn't.
        networkByVolume = v.isLocal.has_value() && !*v.isLocal;
        hw.removable = v.isRemovable.value_or(false);
        hw.ejectable = v.isEjectable.value_or(false);
        hw.isInternal = v.isInternal.value_or(false);
        hw.isSystem = v.isRootFileSystem.value_or(false);
    }
    if (answers.format) {
        hw.fileSystem = answers.format->description;
        hw.capacity = answers.format->totalCapacity.value_or(0);
    }
    hw.isNetwork = networkByVolume;
    // Without a block device the volume's own flags stand, while model, protocol and medium keep
    // their defaults.
    if (!answers.description) return hw;

    const Description& d = *answers.description;
    // The device's answer wins over the volume's, which remains only where the key is missing.
    hw.removable = flag(d, Keys::mediaRemovable).value_or(hw.removable);
    hw.ejectable = flag(d, Keys::mediaEjectable).value_or(hw.ejectable);
    hw.isInternal = flag(d, Keys::deviceInternal).value_or(hw.isInternal);
    // The description may add the network mark but can't take back one the volume gave.
    if (!networkByVolume) hw.isNetwork = flag(d, Keys::volumeNetwork).value_or(false);

    hw.deviceProtocol = text(d, Keys::deviceProtocol);
    const std::optional<QString> vendor = text(d, Keys::deviceVendor);
    const std::optional<QString> deviceModel = text(d, Keys::deviceModel);
    if (vendor && deviceModel) {
        hw.model = *vendor + u' ' + *deviceModel;
    } else if (vendor || deviceModel) {
        hw.model = vendor ? vendor : deviceModel;
    }
    // The bare deviceModel is compared, since hw.model may have the vendor in front and would then
    // not equal "Disk Image". An absent value equals no text.
    hw.isDiskImage = hw.deviceProtocol == u"Disk Image" || hw.deviceProtocol == u"Virtual Interface" ||
                     deviceModel == u"Disk Image" ||
                     text(d, Keys::mediaName).value_or(QString()).contains(u"Disk Image");
    hw.medium = mediumFrom(answers.mediumType);
    return hw;
}

VolumeHardware::Answers VolumeHardware::answers(const QString& mountPoint, const Platform::VolumeSources& sources) {
    Answers a;
    const std::optional<Platform::MountEntry> mount = Platform::mountAt(mountPoint, sources);
    if (!mount) return a;

    const bool network = Platform::isNetworkFileSystem(mount->type);
    a.volume = Answers::VolumeValues{.isLocal = !network, .isRootFileSystem = mount->mountPoint == u"/"};

    // A FUSE mount type names the driver rather than the format on the drive, so the volume's
    // identity is asked for; other types are named from the mount type with an empty identity.
    const Platform::VolumeIdentity identity =
        mount->type.startsWith(u"fuse") ? Platform::volumeIdentity(*mount, sources) : Platform::VolumeIdentity();
    Answers::FormatValues format{.description = Platform::fileSystemName(mount->type, identity.type)};
    if (const std::optional<Platform::VolumeSpace> space = Platform::volumeSpace(mountPoint)) {
        format.totalCapacity = space->capacity;
    }
    a.format = format;

    // Major 0 marks a file system without a block device of its own, such as tmpfs or a network
    // mount: the answers then end with volume and format.
    const std::optional<Platform::BlockDeviceFacts> device =
        mount->major == 0 ? std::nullopt : Platform::blockDeviceFacts(mount->major, mount->minor, sources);
    if (!device) return a;

    Description d;
    static const QHash<QString, QString> protocols{{"usb", "USB"},   {"mmc", "Secure Digital"}, {"loop", "Disk Image"},
                                                   {"nvme", "NVMe"}, {"ata", "SATA"},           {"virtio", "VirtIO"},
                                                   {"scsi", "SCSI"}};
    const bool removable = device->removable.value_or(false);
    // An NVMe or SATA disk in an enclosure behind a Thunderbolt or USB4 port
    // is plugged in from outside, like a USB one: not the computer's own disk.
    const bool outside = device->behindRemovablePort;
    // An unknown removable flag is left out rather than stored as false, although the two lines
    // below count it as not removable.
    if (device->removable) d[Keys::mediaRemovable] = *device->removable;
    d[Keys::mediaEjectable] =
        removable || outside || device->bus == u"usb" || device->bus == u"mmc" || device->bus == u"loop";
    // Ejectable and internal don't exclude each other: a non-removable "mmc" device not behind an
    // outside port is both, while a "usb" disk is ejectable and never internal, even when it
    // reports itself as not removable.
    d[Keys::deviceInternal] = !removable && !outside &&
                              (device->bus == u"ata" || device->bus == u"nvme" || device->bus == u"virtio" ||
                               device->bus == u"scsi" || device->bus == u"mmc");
    d[Keys::volumeNetwork] = network;
    // "Secure Digital" is what isSecureDigital() looks for and "Disk Image" what combine() tests;
    // a bus not in the table leaves the protocol unset.
    if (protocols.contains(device->bus)) d[Keys::deviceProtocol] = protocols.value(device->bus);
    if (device->vendor) d[Keys::deviceVendor] = *device->vendor;
    if (device->model) d[Keys::deviceModel] = *device->model;
    a.description = std::move(d);
    // On other buses the rotational flag is ignored, so a "usb" disk ends up with an unknown
    // medium even when the flag is there.
    if ((device->bus == u"ata" || device->bus == u"nvme") && device->rotational) {
        a.mediumType = *device->rotational ? QStringLiteral("Rotational") : QStringLiteral("Solid State");
    }
    return a;
}

VolumeHardware VolumeHardware::lookup(const QString& mountPoint, const Platform::VolumeSources& sources) {
    return combine(answers(mountPoint, sources));
}
