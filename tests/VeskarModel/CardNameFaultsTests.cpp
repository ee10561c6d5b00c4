#include "CardFaults.h"

#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Status/CardStatus.h"

#include <algorithm>
#include <ostream>
#include <fcntl.h>
#include <unistd.h>

// Card files whose names cannot be copied as they are, on real volumes: names
// the working drive cannot hold, names that are not text, and two names that
// read as one text. That file is red with its reason and never copied, the
// clips beside it are copied, and the card is not called safe.

namespace {

// Writes a clip named "CLIP", the byte 0xFF (not UTF-8) and "4.MOV" into the
// card's clip folder; its name as the walk reads it, or none when it could not be written.
std::optional<QString> writeClipNamedNotText(const QString& cardMount, const QByteArray& content) {
    if (!QDir().mkpath(cardMount + "/DCIM/100TEST")) return std::nullopt;
    const QByteArray raw = QFile::encodeName(cardMount + "/DCIM/100TEST/") + "CLIP\xff" "4.MOV";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    const bool written = ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size();
    ::close(fd);
    if (!written) return std::nullopt;
    return QStringLiteral("DCIM/100TEST/CLIP\uFFFD4.MOV");
}

// The file of the check at that path, or none.
const Check1Result::File* checkedFile(const Check1Result& checked, const QString& path) {
    const auto file = std::find_if(checked.files.begin(), checked.files.end(),
                                   [&](const Check1Result::File& f) { return f.path == path; });
    return file == checked.files.end() ? nullptr : &*file;
}

// A card file whose name the working drive cannot hold: a colon, as a card
// formatted elsewhere may have, onto exFAT; from an exFAT card, whose names
// count UTF-16 units, a name of 126 accented letters (256 bytes) onto ext4,
// whose names count bytes. That file alone is not copied, with the reason; the clips
// beside it are copied, verified and catalogued, the copy is not called
// stopped, and the card is not called safe while that file has no copy.
struct RefusedClip {
    const char* what;
    TestVolumes::Volume::Type card, work;
    QString name, reason;
};
void PrintTo(const RefusedClip& c, std::ostream* os) { *os << c.what; }

class RefusedClipName : public CardFaults, public ::testing::WithParamInterface<RefusedClip> {};

TEST_P(RefusedClipName, LeavesTheCardUnsafeAndTheRestCopied) {
    const RefusedClip& c = GetParam();
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 16, c.card);
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy, c.work);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    write(card.mountPoint() + "/DCIM/100TEST/" + c.name, bytes(clipSize, 4));
    const Setup s = ready(card, work);
    ASSERT_EQ(m().cards().values(&CardSession::copyPlan).at(s.card).items.size(), 4u);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());

    ASSERT_TRUE(m().copyOutcomes().result()) << "a file was not copied: the outcome is shown";
    const VerifiedCopy::Report& report = m().copyOutcomes().result()->report;
    EXPECT_FALSE(report.stopped) << report.stopped.value_or("").toStdString();
    EXPECT_TRUE(report.leftovers.isEmpty());
    QStringList copied, failed;
    for (const VerifiedCopy::Outcome& o : report.outcomes) {
        if (o.result.kind == VerifiedCopy::Result::Case::copied) copied << o.item.name;
        if (o.result.kind != VerifiedCopy::Result::Case::failed) continue;
        failed << o.item.name;
        EXPECT_EQ(o.result.text, c.reason);
        EXPECT_EQ(o.result.error->kind, VerifiedCopy::CopyError::Kind::nameRefused);
    }
    copied.sort();
    EXPECT_EQ(copied, (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    EXPECT_EQ(failed, QStringList{c.name});

    const QString folder = work.mountPoint() + u'/' + s.dest;
    EXPECT_EQ(onlyWholeClips(folder), copied) << "nothing else under the folder, hidden files included";
    expectCatalogued(s, copied);
    expectNotSafe(s.card, 1, "only the file not copied is red");
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

INSTANTIATE_TEST_SUITE_P(
    CardFaults, RefusedClipName,
    ::testing::Values(
        RefusedClip{"AColonOntoExfat", TestVolumes::Volume::Type::ext4, TestVolumes::Volume::Type::exfat,
                    "CLIP:4.MOV", "has a name FAKE-WORK can't hold: it doesn't allow \u201c:\u201d in names."},
        RefusedClip{"TooLongForExt4", TestVolumes::Volume::Type::exfat, TestVolumes::Volume::Type::ext4,
                    QString(126, u'\u00e9') + ".MOV", "has a name too long for FAKE-WORK."}),
    [](const ::testing::TestParamInfo<RefusedClip>& info) { return std::string(info.param.what); });

// A card file whose name is not UTF-8 (bytes a card formatted elsewhere may
// hold): no path made from its name as text reaches it, so it cannot be
// copied. It stays out of the copy, red with a sentence that says why; the
// clips beside it are copied and the card is not called safe.
TEST_F(CardFaults, AClipWhoseNameIsNotTextIsNotCopiedAndTheCardIsNotSafe) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 16);
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const std::optional<QString> written = writeClipNamedNotText(card.mountPoint(), bytes(clipSize, 4));
    ASSERT_TRUE(written);
    const QString asText = *written;

    const Setup s = ready(card, work);
    QStringList planned;
    for (const VerifiedCopy::Item& i : m().cards().values(&CardSession::copyPlan).at(s.card).items) planned << i.name;
    planned.sort();
    EXPECT_EQ(planned, (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    const Check1Result::File* file = checkedFile(m().cards().values(&CardSession::check1).at(s.card), asText);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, Status::red);
    EXPECT_EQ(file->noteKind, Check1Result::NoteKind::nameNotText);
    EXPECT_EQ(file->note, QString("This file's name can't be read as text, so Veskar can't copy it. "
                                  "Rename it on a computer and check again."));

    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    const QStringList copied = onlyWholeClips(work.mountPoint() + u'/' + s.dest);
    EXPECT_EQ(copied, (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    expectCatalogued(s, copied);
    expectNotSafe(s.card, 1, "only the file whose name is not text is red");
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

// Two card files whose names are different bytes read as one text: a clip
// named with the replacement character itself (valid UTF-8), copied and
// verified, and then a clip beside it whose name is not UTF-8 and reads the
// same. Whatever the catalog holds for that text, neither is green nor planned,
// and the card is not called safe while the second exists only on the card.
TEST_F(CardFaults, TwoNamesReadAsOneTextNeverShareAFingerprint) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 16);
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const QString asText = "DCIM/100TEST/CLIP\uFFFD4.MOV";
    ASSERT_TRUE(QDir().mkpath(card.mountPoint() + "/DCIM/100TEST"));
    write(card.mountPoint() + u'/' + asText, bytes(clipSize, 4));
    const Setup s = ready(card, work);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe) << "all four clips copied";

    // Made beside the first (never in its place): two files of one text on the card.
    ASSERT_EQ(writeClipNamedNotText(card.mountPoint(), bytes(clipSize, 5)), asText);

    m().plugged(s.card)->checkAgain();
    ASSERT_TRUE(finished(m().idle(), 60000));
    const Check1Result::File* file = checkedFile(m().cards().values(&CardSession::check1).at(s.card), asText);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, Status::red);
    EXPECT_EQ(file->noteKind, Check1Result::NoteKind::nameNotText);
    if (const VerifiedCopy::Plan* plan = m().cards().value(s.card, &CardSession::copyPlan)) {
        for (const VerifiedCopy::Item& i : plan->items) EXPECT_NE(i.source, asText) << "never planned";
    }
    const std::optional<FileRecord> row = m().catalog().file(s.card, asText);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->hash) << "the row holds neither file's fingerprint";
    expectNotSafe(s.card, 1, "the two files of one text are red");
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

}  // namespace
