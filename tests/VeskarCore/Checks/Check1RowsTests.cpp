/*
 * Tests how a group's files become the rows shown for it, where a raw photo and its JPEG of the
 * same name share one row. A small builder fills a result and one group with the same files, and
 * each test compares the rows that come out. The group holds only paths, and the rows take size,
 * date, status and note from the result's files. The cases settle when two files pair, what the
 * shared row is called, and which note it carries.
 */
#include "VeskarCore/Checks/Check1Rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using File = Check1Result::File;
using Row = Check1Result::Row;

// With only a path given, this is a green photo of size 10 without a note, so a case spells out
// just what it is about.
struct F {
    const char* path;
    Status status = Status::green;
    std::optional<QString> note = std::nullopt;
    int64_t size = 10;
    double capture = 100;
    MediaKind kind = MediaKind::photo;
};

// A result holding the given files, all in one group in the given order, with
// "Work" as the target (so its place name is "Work").
struct RowsCard {
    Check1Result result;
    Check1Result::Group group;

    explicit RowsCard(std::initializer_list<F> files) {
        result.target = "Work";
        for (const F& f : files) {
            File file;
            file.path = f.path;
            file.size = f.size;
            file.capture = Date::fromReference(f.capture);
            file.kind = f.kind;
            file.status = f.status;
            file.note = f.note;
            // Only green files get a match, under Shoot/ on the target. A red file has none, as
            // nothing was found for it.
            if (f.status == Status::green) file.matches = {QString("Shoot/") + f.path};
            result.files.push_back(file);
            group.files << file.path;
        }
    }
    // The rows are worked out anew on each call, so a test can change the result or the group and
    // ask again.
    std::vector<Row> rows() const { return result.rows(group); }
};

QStringList rowNames(const std::vector<Row>& rows) {
    QStringList out;
    for (const Row& r : rows) out << r.name;
    return out;
}

}  // namespace

TEST(Check1Rows, RawAndJpegOfOneNameShareARow) {
    const RowsCard card({{"DCIM/A001.ARW", Status::green, {}, 30, 200}, {"DCIM/A001.JPG", Status::green, {}, 5, 150}});
    const std::vector<Row> rows = card.rows();
    ASSERT_EQ(rows.size(), 1u);
    // The pair adds up the sizes (30 + 5 = 35), takes the earlier capture (150, the JPEG's) and
    // lists the matches of both files, the raw file first. The row's id is its first path.
    const Row expected{"A001.ARW + JPG",
                       {"DCIM/A001.ARW", "DCIM/A001.JPG"},
                       35,
                       Date::fromReference(150),
                       Status::green,
                       std::nullopt,
                       {"Shoot/DCIM/A001.ARW", "Shoot/DCIM/A001.JPG"}};
    EXPECT_EQ(rows[0], expected);
    EXPECT_EQ(rows[0].id(), "DCIM/A001.ARW");
}

TEST(Check1Rows, PairNotesSayWhichSideIsMissing) {
    const QString dash = QStringLiteral(u"\u2014");
    struct Case {
        F raw, jpeg;
        Status status;
        std::optional<QString> note;
    };
    // One red file makes the pair red. If the other is green, the note opens with the red file's
    // extension as written, followed by its own note or "not on Work". If both are red, equal
    // notes are shown once and two missing notes become "Not on Work"; notes that differ, or a
    // note on one side only, give way to "Neither file is on Work".
    const Case cases[] = {
        {{"A.ARW"}, {"A.JPG", Status::red}, Status::red, QString("JPG not on Work")},
        {{"A.ARW"}, {"A.jpg", Status::red, QString("Looks copied")}, Status::red, "jpg " + dash + " Looks copied"},
        {{"A.ARW", Status::red}, {"A.JPG"}, Status::red, QString("ARW not on Work")},
        {{"A.ARW", Status::red}, {"A.JPG", Status::red}, Status::red, QString("Not on Work")},
        {{"A.ARW", Status::red, QString("N")}, {"A.JPG", Status::red, QString("N")}, Status::red, QString("N")},
        {{"A.ARW", Status::red, QString("N")}, {"A.JPG", Status::red, QString("M")}, Status::red,
         QString("Neither file is on Work")},
        {{"A.ARW", Status::red, QString("N")}, {"A.JPG", Status::red}, Status::red, QString("Neither file is on Work")},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = RowsCard({c.raw, c.jpeg}).rows();
        ASSERT_EQ(rows.size(), 1u) << c.jpeg.path;
        EXPECT_EQ(rows[0].status, c.status) << c.raw.path;
        EXPECT_EQ(rows[0].note, c.note) << rows[0].note.value_or("<none>").toStdString();
    }
}

TEST(Check1Rows, PairingIgnoresCaseAndFollowsTheFirstFile) {
    // Stems and extensions compare without case; the name keeps them as written.
    EXPECT_EQ(rowNames(RowsCard({{"IMG_7.CR3"}, {"img_7.heic"}}).rows()), QStringList{"IMG_7.CR3 + heic"});
    // The pair stands where its first file stood, and is still named after the raw file.
    const std::vector<Row> rows = RowsCard({{"B.NEF"}, {"A001.JPG"}, {"C.DNG"}, {"A001.ARW"}}).rows();
    // A001.JPG is second and its raw file fourth, so the pair takes the second place and C.DNG
    // moves up behind it. The name and the paths still put the raw file first.
    EXPECT_EQ(rowNames(rows), (QStringList{"B.NEF", "A001.ARW + JPG", "C.DNG"}));
    EXPECT_EQ(rows[1].paths, (QStringList{"A001.ARW", "A001.JPG"}));
    // Same stem in another folder is another stem.
    EXPECT_EQ(rowNames(RowsCard({{"100/A.ARW"}, {"101/A.JPG"}}).rows()), (QStringList{"A.ARW", "A.JPG"}));
}

TEST(Check1Rows, OnlyARawAndAJpegAlonePair) {
    struct Case {
        std::vector<F> files;
        QStringList names;
    };
    // A third file of the same stem breaks up the pair, even a sidecar such as XMP, and all three
    // get rows of their own. HEIC counts as a JPEG and DNG as a raw file, so two of the same sort
    // don't pair either, nor does a file without an extension.
    const Case cases[] = {
        {{{"A001.ARW"}, {"A001.JPG"}, {"A001.XMP"}}, {"A001.ARW", "A001.JPG", "A001.XMP"}},
        {{{"A001.JPG"}, {"A001.HEIC"}}, {"A001.JPG", "A001.HEIC"}},
        {{{"A001.ARW"}, {"A001.DNG"}}, {"A001.ARW", "A001.DNG"}},
        {{{"A001.MOV", Status::green, {}, 1, 1, MediaKind::video}, {"A001.JPG", Status::green, {}, 1, 1, MediaKind::video}},
         {"A001.MOV", "A001.JPG"}},
        {{{"A001.ARW", Status::green, {}, 1, 1, MediaKind::video}, {"A001.JPG", Status::green, {}, 1, 1, MediaKind::video}},
         {"A001.ARW", "A001.JPG"}},  // only photos pair
        {{{"A001"}, {"A001.JPG"}}, {"A001", "A001.JPG"}},
    };
    for (const Case& c : cases) {
        // The files are added by hand because the builder takes an initializer list, which can't
        // be made from the case's vector.
        RowsCard card({});
        for (const F& f : c.files) {
            File file;
            file.path = f.path;
            file.kind = f.kind;
            file.status = f.status;
            card.result.files.push_back(file);
            card.group.files << file.path;
        }
        EXPECT_EQ(rowNames(card.rows()), c.names) << c.names.join(", ").toStdString();
    }
}

TEST(Check1Rows, SingleRowsAndWhatAGroupLeavesOut) {
    RowsCard card({{"a.mov", Status::red, {}, 7, 1, MediaKind::video},
               {"b.mov", Status::red, QString("Looks copied"), 8, 2, MediaKind::video},
               {"c.mov", Status::green, {}, 9, 3, MediaKind::video}});
    card.result.others = {"Spare"};
    // Spare is both a further target and a computer folder, so the note below calls it "your
    // computer".
    card.result.computerNames = {"Spare"};
    card.group.files = QStringList{"a.mov", "missing.mov", "b.mov", "c.mov"};
    const std::vector<Row> rows = card.rows();
    // Four paths give three rows: missing.mov isn't among the result's files and is skipped
    // without an error.
    ASSERT_EQ(rows.size(), 3u);
    // A red file without a note gets one naming every place that was checked; a note of its own,
    // as on b.mov, is kept instead. A green file gets none.
    EXPECT_EQ(rows[0], (Row{"a.mov", {"a.mov"}, 7, Date::fromReference(1), Status::red,
                            QString("Not on Work or your computer"), {}}));
    EXPECT_EQ(rows[1].note, "Looks copied");
    EXPECT_EQ(rows[2].note, std::nullopt);
    EXPECT_EQ(rows[2].matches, QStringList{"Shoot/c.mov"});

    // A path listed twice in the result counts with its first file.
    File twin = card.result.files[0];
    twin.size = 99;
    card.result.files.push_back(twin);
    EXPECT_EQ(card.rows()[0].size, 7);

    // The rows follow the group's paths, so an empty group has none although the result still
    // holds files.
    card.group.files.clear();
    EXPECT_TRUE(card.rows().empty());
}
