/*
 * Checks how facts about a volume's hardware are gathered and judged, in three stages.
 * VolumeHardware::combine is fed hand-written answers, the yes-or-no questions such as
 * isCardReader are put to hand-made facts, and VolumeHardware::lookup runs the whole way, first
 * over a recorded machine and then over volumes really mounted. Results are mostly compared as
 * whole values, so a fact that turns up unasked fails a case just as a missing one does.
 */
#include "VeskarCore/Files/VolumeHardware.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "Support/RecordedSystem.h"
#include "Support/TestVolumes.h"

#include <gtest/gtest.h>

using Answers = VolumeHardware::Answers;
using Keys = VolumeHardware::Keys;

TEST(VolumeHardware, MadeWithNothingIsTheEmptyFacts) {
    const VolumeHardware none;
    EXPECT_EQ(none.medium, MediumType::unknown);
    EXPECT_FALSE(none.removable || none.ejectable || none.isInternal || none.isDiskImage || none.isNetwork ||
                 none.isSystem);
    EXPECT_FALSE(none.deviceProtocol || none.model || none.fileSystem);
    EXPECT_EQ(none.capacity, 0);
    // Answers that hold nothing must add up to the same value as a default-made one, so a caller
    // can compare with VolumeHardware{} to see that nothing is known.
    EXPECT_EQ(VolumeHardware::combine(Answers{}), none);
}

// Recorded answers and the facts they add up to.
TEST(VolumeHardware, CombinesRecordedAnswers) {
    // The volume's own view, shared by several cases below. Where the device gives a usable answer
    // for the same flag, that one replaces it; the others stay.
    const Answers::VolumeValues removableByVolume{.isLocal = true, .isRemovable = true, .isEjectable = true,
                                                  .isInternal = true};
    // Always sets the description, even to an empty map. That matters for the medium: "Solid
    // State" beside an empty description gives ssd, while the last case has the same text with no
    // description and gives nothing.
    const auto described = [](std::map<QString, Answers::Value> d, std::optional<QString> medium = std::nullopt) {
        return Answers{.description = std::move(d), .mediumType = std::move(medium)};
    };
    // Some cases traced: a vendor of blanks and the model " SD Reader " are trimmed and joined to
    // "SD Reader", with no space left in front. A removable flag given as the text "false" is not
    // a boolean, so the volume's true stands. With isLocal false the volume is a network one even
    // if the device says otherwise; with isLocal unset the device's word is taken. The words for
    // disk images and media are matched with their letter case.
    const struct {
        const char* what;
        Answers answers;
        VolumeHardware expected;
    } cases[] = {
        {"volume values alone are used when the device is unknown", {.volume = removableByVolume},
         {.removable = true, .ejectable = true, .isInternal = true}},
        {"format values", {.format = Answers::FormatValues{"exFAT", 64000000000}},
         {.fileSystem = "exFAT", .capacity = 64000000000}},
        {"root file system", {.volume = Answers::VolumeValues{.isRootFileSystem = true}}, {.isSystem = true}},
        {"not local is network without asking the device",
         {.volume = Answers::VolumeValues{.isLocal = false}, .description = {{{Keys::volumeNetwork, false}}}},
         {.isNetwork = true}},
        {"local unknown: the device decides", {.volume = Answers::VolumeValues{},
          .description = {{{Keys::volumeNetwork, true}}}}, {.isNetwork = true}},
        {"the device's removable flag wins over the volume's",
         {.volume = removableByVolume, .description = {{{Keys::mediaRemovable, false}}}},
         {.removable = false, .ejectable = true, .isInternal = true}},
        {"a flag given as text counts as not given",
         {.volume = removableByVolume, .description = {{{Keys::mediaRemovable, QString("false")}}}},
         {.removable = true, .ejectable = true, .isInternal = true}},
        {"vendor of spaces beside a model", described({{Keys::deviceVendor, QString("  \t")},
                                                       {Keys::deviceModel, QString(" SD Reader ")}}),
         {.model = "SD Reader"}},
        {"vendor and model joined", described({{Keys::deviceVendor, QString("Generic")},
                                               {Keys::deviceModel, QString("SD/MMC")},
                                               {Keys::deviceProtocol, QString("USB")}}),
         {.deviceProtocol = "USB", .model = "Generic SD/MMC"}},
        {"virtual interface is a disk image", described({{Keys::deviceProtocol, QString("Virtual Interface")}}),
         {.deviceProtocol = "Virtual Interface", .isDiskImage = true}},
        {"disk image protocol", described({{Keys::deviceProtocol, QString("Disk Image")}}),
         {.deviceProtocol = "Disk Image", .isDiskImage = true}},
        {"model alone says disk image", described({{Keys::deviceVendor, QString("Apple")},
                                                   {Keys::deviceModel, QString("Disk Image")}}),
         {.model = "Apple Disk Image", .isDiskImage = true}},
        {"media name among other words", described({{Keys::mediaName, QString("Apple Disk Image Media")}}),
         {.isDiskImage = true}},
        {"disk image in other letter case is not", described({{Keys::deviceProtocol, QString("disk image")}}),
         {.deviceProtocol = "disk image"}},
        {"solid state", described({}, "Solid State"), {.medium = MediumType::ssd}},
        {"rotational", described({}, "Rotational"), {.medium = MediumType::hdd}},
        {"medium words in other case", described({}, "solid state"), {.medium = MediumType::unknown}},
        {"medium without a device description is not read", {.mediumType = "Solid State"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A field left out of expected has its default value, so each case also states which facts
        // must not be set.
        EXPECT_EQ(VolumeHardware::combine(c.answers), c.expected);
    }
}

TEST(VolumeHardware, CardReaderSecureDigitalAndCardFormat) {
    // Unlike the words in combine, protocol, model and file system are matched here in any letter
    // case. The Secure Digital protocol makes a card reader even without a model, and a model such
    // as "Generic SD/MMC" does so without a protocol. "Generic STORAGE DEVICE" over USB is not
    // enough, though its ExFAT still counts as a card's format.
    const struct { std::optional<QString> protocol, model, fileSystem; bool sd, reader, fat; } cases[] = {
        {"secure digital", std::nullopt, "exfat", true, true, true},
        {"USB", "Generic STORAGE DEVICE", "ExFAT", false, false, true},
        {"USB", "Apple SDXC Reader", "FAT", false, true, true},
        {"USB", "Kingston MULTI-CARD", "ext4", false, true, false},
        {"USB", "Samsung T7", "APFS", false, false, false},
        {std::nullopt, "Generic SD/MMC", std::nullopt, false, true, false},
        {std::nullopt, std::nullopt, std::nullopt, false, false, false},
    };
    for (const auto& c : cases) {
        const VolumeHardware hw{.deviceProtocol = c.protocol, .model = c.model, .fileSystem = c.fileSystem};
        SCOPED_TRACE(c.model.value_or("(none)").toStdString());
        EXPECT_EQ(hw.isSecureDigital(), c.sd);
        EXPECT_EQ(hw.isCardReader(), c.reader);
        EXPECT_EQ(hw.isCardFormatted(), c.fat);
    }
    // Pins the length and both ends of the list, so adding or dropping a word means changing this
    // number too.
    EXPECT_EQ(VolumeHardware::cardReaderWords().size(), 21);
    EXPECT_EQ(VolumeHardware::cardReaderWords().first(), "card reader");
    EXPECT_EQ(VolumeHardware::cardReaderWords().last(), "memory card");
}

// The whole look-up over a recorded machine: a USB SD reader, a built-in SD
// slot, a SATA hard disk, an NVMe SSD, one in a Thunderbolt enclosure, a loop
// image, a network share, the system volume and a tmpfs.
TEST(VolumeHardware, LooksUpRecordedMachines) {
    TestVolumes::RecordedSystem sys;
    sys.typicalDisks();
    // Lines in the form of Linux's mountinfo: mount ID, parent ID, device number, root, mount
    // point and options, then after the dash the file system type, source and its options.
    sys.mount("20 1 259:1 / / rw - ext4 /dev/nvme0n1p1 rw");
    sys.mount("30 20 8:17 / /media/me/CARD rw - vfat /dev/sdb1 rw");
    // The mount table writes a space as \040 in octal. The case below asks for "/media/me/SD
    // SLOT", so the look-up has to undo that.
    sys.mount("31 20 179:1 / /media/me/SD\\040SLOT rw - exfat /dev/mmcblk0p1 rw");
    sys.mount("32 20 8:1 / /media/me/Archive rw - ext4 /dev/sda1 rw");
    sys.mount("33 20 7:3 / /media/me/Image rw - ext4 /dev/loop3 rw");
    // Major number 0 means there is no block device behind the mount. The share and the tmpfs
    // therefore get no protocol, model or medium, only what the file system type tells.
    sys.mount("34 20 0:60 / /mnt/share rw - nfs4 nas:/photos rw");
    sys.mount("35 20 0:61 / /mnt/scratch rw - tmpfs tmpfs rw");
    // An NVMe SSD in a Thunderbolt enclosure: the kernel marks the PCI device
    // behind the external port removable.
    const QString thunderbolt = "pci0000:00/0000:00:07.0/0000:05:00.0";
    // The partition's number 259:3 appears again in the mount line below; the two have to agree
    // for the mount to belong to this disk.
    sys.disk(thunderbolt + "/nvme/nvme1", "nvme1n1", "259:2", "259:3", "0", "0");
    // The mark is on the PCI device, not on the disk. It makes the SSD ejectable and not internal,
    // yet removable stays false.
    sys.file("devices/" + thunderbolt + "/removable", "removable\n");
    sys.file("devices/" + thunderbolt + "/nvme/nvme1/model", "Samsung Portable SSD X5\n");
    sys.mount("36 20 259:3 / /media/me/X5 rw - exfat /dev/nvme1n1p1 rw");

    // File system names are partly rewritten: vfat becomes "FAT" and exfat "exFAT", while ext4,
    // nfs4 and tmpfs stay as they are. The built-in slot is both internal and ejectable, so
    // neither flag may be derived from the other. The last path lies below a mount point and gets
    // empty facts, not those of the card above it.
    const struct {
        const char* mountPoint;
        VolumeHardware expected;
    } cases[] = {
        {"/media/me/CARD", {.removable = true, .ejectable = true, .deviceProtocol = "USB",
                            .model = "Generic STORAGE DEVICE", .fileSystem = "FAT"}},
        {"/media/me/SD SLOT", {.ejectable = true, .isInternal = true, .deviceProtocol = "Secure Digital",
                               .model = "SD64G", .fileSystem = "exFAT"}},
        {"/media/me/Archive", {.isInternal = true, .deviceProtocol = "SATA", .model = "ATA ST2000DM008-2FR1",
                               .medium = MediumType::hdd, .fileSystem = "ext4"}},
        {"/", {.isInternal = true, .deviceProtocol = "NVMe", .model = "Samsung SSD 980 PRO 1TB",
               .medium = MediumType::ssd, .isSystem = true, .fileSystem = "ext4"}},
        {"/media/me/X5", {.ejectable = true, .deviceProtocol = "NVMe", .model = "Samsung Portable SSD X5",
                          .medium = MediumType::ssd, .fileSystem = "exFAT"}},
        {"/media/me/Image", {.ejectable = true, .deviceProtocol = "Disk Image", .isDiskImage = true,
                             .fileSystem = "ext4"}},
        {"/mnt/share", {.isNetwork = true, .fileSystem = "nfs4"}},
        {"/mnt/scratch", {.fileSystem = "tmpfs"}},
        {"/media/me/CARD/DCIM", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mountPoint);
        VolumeHardware found = VolumeHardware::lookup(c.mountPoint, sys.sources());
        found.capacity = 0;  // the recorded mount points do not exist here, except "/"
        EXPECT_EQ(found, c.expected);
    }
    EXPECT_TRUE(VolumeHardware::lookup("/media/me/CARD", sys.sources()).isCardFormatted());
    // The model "SD64G" comes with the Secure Digital protocol, which is enough by itself to make
    // this a card reader.
    EXPECT_TRUE(VolumeHardware::lookup("/media/me/SD SLOT", sys.sources()).isCardReader());
    // A disk plugged in from outside is a drive to offer, not the computer's own disk.
    const auto kind = [](const VolumeHardware& facts) {
        // Both volumes get the same remaining arguments, and the callbacks find nothing and say
        // no, so a difference in kind can only come from the hardware facts.
        return VolumeClassifier::classify(facts, false, std::nullopt, [](const QString&) { return QStringList(); },
                                          [](const QString&) { return false; }).kind;
    };
    EXPECT_EQ(kind(VolumeHardware::lookup("/media/me/X5", sys.sources())), VolumeKind::drive);
    // Archive is internal and not ejectable, so it is not offered. X5 is an NVMe disk as well as
    // the system's, but is not internal.
    EXPECT_EQ(kind(VolumeHardware::lookup("/media/me/Archive", sys.sources())), VolumeKind::ignored);
}

TEST(VolumeHardware, LooksUpTheTestVolumes) {
    const QString card = TestVolumes::mountPoint(TestVolumes::card);
    // Only the card is required. The tmpfs and exFAT parts further down are left out quietly when
    // their volumes are absent.
    if (card.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::card).toStdString();
    // Without sources passed in, the look-up reads the running machine instead of a recording.
    const VolumeHardware ext4 = VolumeHardware::lookup(card);
    EXPECT_EQ(ext4.deviceProtocol, "Disk Image");
    EXPECT_TRUE(ext4.isDiskImage);
    EXPECT_TRUE(ext4.ejectable);
    EXPECT_FALSE(ext4.isInternal);
    EXPECT_FALSE(ext4.isNetwork || ext4.isSystem);
    EXPECT_EQ(ext4.medium, MediumType::unknown);  // loop devices say rotational; that is not believed
    EXPECT_EQ(ext4.fileSystem, "ext4");
    // These mount points exist, so the capacity can be checked here, where the recorded cases had
    // to clear it. 10 << 20 is 10,485,760, a lower bound that leaves room for what the file system
    // uses itself.
    EXPECT_GT(ext4.capacity, 10 << 20);

    // Not a mount point: nothing is known.
    EXPECT_EQ(VolumeHardware::lookup(card + "/lost+found"), VolumeHardware{});

    const QString tmp = TestVolumes::mountPoint(TestVolumes::tmpfs);
    if (!tmp.isEmpty()) {
        const VolumeHardware t = VolumeHardware::lookup(tmp);
        // Compared whole: the capacity must be exactly 16 << 20, or 16,777,216, and no flag,
        // protocol or model may be set. The mount has to be made with that size.
        EXPECT_EQ(t, (VolumeHardware{.fileSystem = "tmpfs", .capacity = 16 << 20}));
    }
    const QString exfat = TestVolumes::mountPoint(TestVolumes::exfat);
    if (!exfat.isEmpty()) {
        const VolumeHardware x = VolumeHardware::lookup(exfat);
        EXPECT_EQ(x.fileSystem, "exFAT");
        // The format and the device are judged apart: the volume is formatted like a card and is a
        // disk image at the same time.
        EXPECT_TRUE(x.isCardFormatted());
        EXPECT_TRUE(x.isDiskImage);
    }
}
