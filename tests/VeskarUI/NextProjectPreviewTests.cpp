// The next-project preview: its lines from set-up records, headless, and the
// panel beside the question pages; the inside page's whole road on a real
// ext4 working drive, from a new set-up to the saved layout.
#include "Appearance.h"
#include "Application.h"
#include "VeskarUI/StdText.h"
#include "Harness.h"
#include "SetupWindow.h"
#include "VeskarModel/SetupTree.h"

#include "VeskarUI/Kit/AddButton.h"
#include "VeskarUI/Kit/CapsuleMenu.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/Pieces.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Setup/DoneStep.h"
#include "VeskarUI/Setup/FooterName.h"
#include "VeskarUI/Setup/FolderSetupView.h"
#include "VeskarUI/Setup/InsideFolderRow.h"
#include "VeskarUI/Setup/InsidePage.h"
#include "VeskarUI/Setup/NextProjectPreview.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Setup/PreviewLineRow.h"
#include "VeskarUI/Setup/PreviewLines.h"
#include "VeskarUI/Setup/QuestionsStep.h"
#include "VeskarUI/Setup/SetupWindowView.h"
#include "VeskarUI/Setup/StepButton.h"
#include "VeskarUI/Setup/StepsBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Page = AppModel::FolderSetup::Page;
using Place = AppModel::FolderSetup::Place;
using Level = FolderTemplate::Level;
using Folder = FolderTemplate::Folder;
using When = Folder::When;
using Role = Folder::Role;
using Line = PreviewLines::Line;

// Noon on a fixed day, so the project reads "2026-06-01" and the year level "2026" whenever the
// tests run. It serves as a value for PreviewLines::lines and, by its address, as the clock that
// start() hands the model.
Date previewJune2026() { return Date::fromQDateTime(QDateTime(QDate(2026, 6, 1), QTime(12, 0))); }

// Builds a set-up record by hand, so the line tests need neither a model nor a widget. The ISO
// date together with shootName gives the project folder the name "2026-06-01 Project name" that
// the expected lists count on. With no grouping passed, the project sits directly under the place.
AppModel::FolderSetup record(Place place, std::vector<Level> grouping = {}) {
    AppModel::FolderSetup f;
    f.drive = "W1";
    f.name = "Studio SSD";
    f.place = std::move(place);
    f.grouping = std::move(grouping);
    f.draft.date = NewShoot::DateStyle::iso;
    f.draft.shootName = true;
    return f;
}

// The part of a preview line that the tables compare. The id, pieces, disk and isNew fields are
// left out on purpose and checked on their own, which keeps the expected lists short.
struct Shown {
    int depth;
    QString name, meta;
    // False for a line that stands for no folder to be made: the "Pick a folder…" prompt, or a
    // folder whose condition the sample card does not meet.
    bool made;
    bool operator==(const Shown&) const = default;
};
// GoogleTest prints a failed comparison through this operator. It has to stay in the namespace of
// Shown to be found; without it a mismatch would be reported as raw bytes.
std::ostream& operator<<(std::ostream& o, const Shown& l) {
    return o << l.depth << " " << s(l.name) << " [" << s(l.meta) << "]" << (l.made ? "" : " not made");
}
// Reduces lines to their compared part, in the same order. With `only` given, lines of other pages
// are dropped first, so an index into the result counts within that page and is not the line's id.
std::vector<Shown> shown(const std::vector<Line>& lines, std::optional<Page> only = std::nullopt) {
    std::vector<Shown> out;
    for (const Line& l : lines) {
        if (!only || l.page == only) out.push_back({l.depth, l.name, l.meta, l.made});
    }
    return out;
}

// Runs each record through lines() and then footerPath(), so the column and the footer are checked
// from the same list. Depth 0 is the drive; the project's depth is one more than the number of
// place folders and grouping levels. For Work/2024 without grouping that is 2 + 0 + 1 = 3.
TEST(PreviewLines, PlaceAndGroupingLines) {
    struct Case {
        AppModel::FolderSetup f;
        std::vector<Shown> lines;  // up to the project folder
        // Empty where there is no path to show, as when no folder has been picked.
        std::optional<QString> footer;
    };
    // The same unnamed new folder as in the case before it, but on the computer: its note changes
    // from "new · when you save" to "made when needed".
    AppModel::FolderSetup computer = record(Place::newFolder(""));
    computer.isComputer = true;
    // The counterpart of the plain Work/2024 case. There the picked year folder gives way to the
    // current year, 2026, with a year note; with yearFolders off, "2024" stays as it was picked.
    AppModel::FolderSetup noYears = record(Place::existing({"Work", "2024"}));
    noYears.yearFolders = false;
    // Three levels under the drive's top put the project at depth 4. The fixed level has a blank
    // name, which must show as "untitled", and the client level takes its word from clientLabel,
    // giving "Brand name".
    AppModel::FolderSetup brand = record(Place::top(), {Level::year(), Level::client(), Level::fixed("")});
    brand.draft.clientLabel = QString("Brand");
    const Case cases[] = {
        {record(Place::existing({})), {{0, "Studio SSD", "", true}, {1, "Pick a folder\u2026", "", false}}, std::nullopt},
        {record(Place::newFolder("")),
         {{0, "Studio SSD", "", true}, {1, "untitled", "new \u00B7 when you save", true},
          {2, "2026-06-01 Project name", "new", true}},
         "Studio SSD \u203A untitled \u203A 2026-06-01 Project name"},
        {computer,
         {{0, "Studio SSD", "", true}, {1, "untitled", "made when needed", true}, {2, "2026-06-01 Project name", "new", true}},
         "Studio SSD \u203A untitled \u203A 2026-06-01 Project name"},
        // The new folder as it is made: without the spaces typed around its name.
        {record(Place::newFolder("  Jobs\t ")),
         {{0, "Studio SSD", "", true}, {1, "Jobs", "new \u00B7 when you save", true},
          {2, "2026-06-01 Project name", "new", true}},
         "Studio SSD \u203A Jobs \u203A 2026-06-01 Project name"},
        {record(Place::newFolder(" \t ")),
         {{0, "Studio SSD", "", true}, {1, "untitled", "new \u00B7 when you save", true},
          {2, "2026-06-01 Project name", "new", true}},
         "Studio SSD \u203A untitled \u203A 2026-06-01 Project name"},
        {record(Place::existing({"Work", "2024"})),
         {{0, "Studio SSD", "", true}, {1, "Work", "on Studio SSD", true}, {2, "2026", "year \u00B7 on Studio SSD", true},
          {3, "2026-06-01 Project name", "new", true}},
         "Studio SSD \u203A Work \u203A 2026 \u203A 2026-06-01 Project name"},
        {noYears,
         {{0, "Studio SSD", "", true}, {1, "Work", "on Studio SSD", true}, {2, "2024", "on Studio SSD", true},
          {3, "2026-06-01 Project name", "new", true}},
         "Studio SSD \u203A Work \u203A 2024 \u203A 2026-06-01 Project name"},
        {brand,
         {{0, "Studio SSD", "", true}, {1, "2026", "year", true}, {2, "Brand name", "", true},
          {3, "untitled", "same every project", true}, {4, "2026-06-01 Project name", "new", true}},
         "Studio SSD \u203A 2026 \u203A Brand name \u203A untitled \u203A 2026-06-01 Project name"},
    };
    for (const Case& c : cases) {
        // Compared without a page filter, so an unexpected line after the project folder fails the
        // case as well.
        const std::vector<Line> lines = PreviewLines::lines(c.f, {}, previewJune2026());
        EXPECT_EQ(shown(lines), c.lines);
        // A line's id is its position in the list, counted from 0.
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].id, static_cast<int>(i));
        EXPECT_TRUE(lines.front().disk);
        const auto path = PreviewLines::footerPath(lines);
        QStringList names;
        if (path) {
            for (const Line& l : *path) names << l.name;
        }
        // Compared as optionals, so a missing path matches only a case that expects none; an empty
        // string would not pass for it.
        EXPECT_EQ(path ? std::optional(names.join(" \u203A ")) : std::nullopt, c.footer);
    }
    // The pieces: the client level is one slot; the project name is the slot "Project name".
    const std::vector<Line> lines = PreviewLines::lines(brand, {}, previewJune2026());
    // Index 2 is the client level: drive, year, client, blank fixed level, project.
    EXPECT_EQ(lines[2].pieces, std::optional(std::vector<NamePiece>{{"Brand name", true}}));
    // The space after the date belongs to the fixed piece, so the pieces joined together give the
    // line's name exactly.
    EXPECT_EQ(lines[4].pieces, std::optional(std::vector<NamePiece>{{"2026-06-01 ", false}, {"Project name", true}}));
    EXPECT_TRUE(lines[4].isNew);
    brand.draft.shootName = false;
    // Without a shoot name both the slot and the space before it go, which leaves the bare date as
    // a single fixed piece.
    EXPECT_EQ(PreviewLines::lines(brand, {}, previewJune2026())[4].pieces,
              std::optional(std::vector<NamePiece>{{"2026-06-01", false}}));
}

// The place is the drive's top and there is no grouping, so the drive is at depth 0, the project
// at 1 and the inside folders start at 2. The sample card's flags are given in the order video,
// photo, audio.
TEST(PreviewLines, InsideLinesForTheSampleCard) {
    AppModel::FolderSetup f = record(Place::top());
    // One folder for each way a note is chosen: camera folders, a photo folder whose cameras get
    // the suffix "RAWs", an unmet condition, a plain parent with a child, a plain folder without
    // one, and folders that are made for any card.
    f.draft.inside = {Folder("Video", When::video, Role::cameras),
                      Folder("Photo", When::photo, Role::photos, {}, "RAWs"),
                      Folder("Audio", When::audio, Role::audio),
                      Folder("Media", When::video, Role::plain, {Folder("Clips", When::video, Role::plain)}),
                      Folder("Project", When::video, Role::plain),
                      Folder("Edit", When::always, Role::plain, {Folder("Cuts", When::always, Role::plain)})};
    // A folder whose condition fails keeps its line, with made false and a note giving the reason,
    // so the Audio row is expected here rather than absent. A folder's own condition takes the
    // note first; "empty" appears on the childless Clips and Cuts, whose lines show no condition.
    const std::vector<Shown> withoutAudio{
        {2, "Video", "only if card has video", true}, {3, "A7 IV", "clips go here", true},
        {3, "FX3", "clips go here", true},            {2, "Photo", "only if card has photos", true},
        {3, "A7 IV RAWs", "photos go here", true},    {2, "Audio", "not made: no audio", false},
        {2, "Media", "only if card has video", true}, {3, "Clips", "empty", true},
        {2, "Project", "only if card has video", true}, {2, "Edit", "", true},
        {3, "Cuts", "empty", true},
    };
    EXPECT_EQ(shown(PreviewLines::lines(f, {true, true, false}, previewJune2026()), Page::inside), withoutAudio);
    const std::vector<Line> audioOnly = PreviewLines::lines(f, {false, false, true}, previewJune2026());
    // Positions among the inside lines: 0 Video, 1 and 2 its cameras, 3 Photo, 4 its camera, 5
    // Audio, 6 Media, 7 Clips, 8 Project, 9 Edit, 10 Cuts.
    const std::vector<Shown> lines = shown(audioOnly, Page::inside);
    EXPECT_EQ(lines[0], (Shown{2, "Video", "not made: no video", false}));
    // A child of a folder that is not made is not made either, and it loses its "clips go here"
    // note.
    EXPECT_EQ(lines[1], (Shown{3, "A7 IV", "", false}));
    EXPECT_EQ(lines[5], (Shown{2, "Audio", "only if card has audio", true}));
    // Edit has no condition, so its line is the same for this card as for the one with video and
    // photos.
    EXPECT_EQ(lines[9], (Shown{2, "Edit", "", true}));

    // Roles whose folder has no condition of its own speak for the role.
    f.draft.inside = {Folder("Media", When::always, Role::plain,
                             {Folder("Clips", When::always, Role::footage), Folder("Stills", When::always, Role::photosInOne),
                              Folder("Sound", When::always, Role::audio)})};
    EXPECT_EQ(shown(PreviewLines::lines(f, {true, true, true}, previewJune2026()), Page::inside),
              (std::vector<Shown>{{2, "Media", "", true},
                                  {3, "Clips", "clips go here", true},
                                  {3, "Stills", "photos go here", true},
                                  {3, "Sound", "audio goes here", true}}));

    // Cameras learned from the drive replace the samples; none learned keeps them.
    f.draft.inside = {Folder("Video", When::video, Role::cameras), Folder("Photo", When::photo, Role::photos)};
    f.learned = true;
    // The result needs a value before its cameras can be reached through the arrow below.
    f.result = FolderScan::Result{};
    // Three cameras, to show the limit: the video folder takes the first two and the photo folder
    // the first one, so "X-T5" appears nowhere.
    f.result->cameras = {"R5", "C70", "X-T5"};
    QStringList names;
    for (const Line& l : PreviewLines::lines(f, {}, previewJune2026())) names << l.name;
    // Skipping two names drops the drive and the project, leaving the inside lines.
    EXPECT_EQ(names.mid(2), QStringList({"Video", "R5", "C70", "Photo", "R5"}));
    // `learned` stays true here: an empty camera list alone is enough to bring the samples back.
    // This Photo folder has no suffix, so its camera reads "A7 IV" and not "A7 IV RAWs".
    f.result->cameras.clear();
    names.clear();
    for (const Line& l : PreviewLines::lines(f, {}, previewJune2026())) names << l.name;
    EXPECT_EQ(names.mid(2), QStringList({"Video", "A7 IV", "FX3", "Photo", "A7 IV"}));
    f.draft.inside.clear();
    EXPECT_EQ(PreviewLines::lines(f, {}, previewJune2026()).back().page, Page::name) << "nothing inside ends at the project";
}

// The set-up window and its preview.
struct PreviewWindow : SetupWindow {
    using SetupWindow::SetupWindow;
    NextProjectPreview* preview() const { return questions()->preview(); }
    // Names of the highlighted lines from top to bottom, so a test checks both which lines are lit
    // and their order.
    QStringList highlighted() const {
        QStringList out;
        for (PreviewLineRow* r : preview()->lineRows()) {
            if (r->highlighted()) out << r->line().name;
        }
        return out;
    }
    // Finds the first line with this name, or null. Names can repeat, as "A7 IV" may under both
    // Video and Photo, and then the upper one is returned. The tests ask again after each change,
    // so they don't rely on a row object outliving it.
    PreviewLineRow* line(const QString& name) const {
        for (PreviewLineRow* r : preview()->lineRows()) {
            if (r->line().name == name) return r;
        }
        return nullptr;
    }
};

// The tests here share one order: catalogue the drive, start the model with the fixed clock, open
// the set-up, choose place and grouping, then build the window. Later changes go through the model
// or through real clicks and keys, and the preview is expected to follow.
class PreviewPanel : public ModelFixture {
protected:
    // Qt needs an application object before the first widget is constructed.
    void SetUp() override { ensureApplication(); }
    // A new set-up of a working drive (not plugged in) at its top, grouped by `levels`.
    AppModel& onTopGroupedBy(const std::vector<Level>& levels) {
        {
            // The inner block ends this catalogue's life before the model starts, so the drive is
            // already recorded when the model is asked for "W1" and the test's own handle is not
            // left open beside it.
            Catalog c(space.catalogPath());
            catalogueDrive(c, "W1", "FAKE-SSD", DriveRole::working);
        }
        AppModel& m = start(&previewJune2026);
        EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
        m.setup().setupPlace(Place::top());
        m.setup().setupGrouping(levels, true);
        return m;
    }
};

// Follows one window through three states: the place page, where the sample card is changed by
// mouse and by keyboard; the inside page, where the highlight has moved but the card has not; and
// a place with nothing picked, where the preview shrinks to its prompt.
TEST_F(PreviewPanel, TheHighlightFollowsThePageAndTheSampleCardOutlivesIt) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE-SSD", DriveRole::working);
    }
    AppModel& m = start(&previewJune2026);
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    m.setup().setupPlace(Place::newFolder("Clients"));
    // A copy of the draft: the added Audio folder reaches the set-up only through setupChange
    // below.
    FolderTemplate t = m.setup().folderSetup()->draft;
    t.inside.push_back(Folder("Audio", When::audio, Role::audio));
    m.setup().setupChange(t);
    // Read back from the set-up rather than taken from `t`, so the later comparison is with what
    // the set-up really holds before the preview is touched.
    const FolderTemplate settled = m.setup().folderSetup()->draft;
    PreviewWindow w(m);
    NextProjectPreview* preview = w.preview();
    EXPECT_EQ(s(preview->findChild<QLabel*>("previewHeading")->text()), "Your next project on FAKE-SSD");
    EXPECT_EQ(w.highlighted(), QStringList({"Clients"}));
    // Only the start of the path is compared. "Client name" in it comes from the set-up's own
    // grouping, since this test sets none.
    EXPECT_TRUE(preview->footerText().startsWith("FAKE-SSD \u203A Clients \u203A Client name \u203A "));

    ASSERT_TRUE(w.line("Audio"));
    EXPECT_FALSE(w.line("Audio")->line().made);
    // The click goes near the left edge, on the tick itself. A check box reacts only over its tick
    // and label, and the default click point, the widget's centre, can lie beyond them when the
    // box is stretched.
    QTest::mouseClick(preview->audioBox(), Qt::LeftButton, {}, QPoint(6, preview->audioBox()->height() / 2));
    EXPECT_TRUE(w.line("Audio")->line().made);
    EXPECT_EQ(s(w.line("Audio")->line().meta), "only if card has audio");
    // The video box is switched by keyboard, so both ways of changing the card are covered. It
    // starts ticked, and Space takes video away.
    preview->videoBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(preview->videoBox(), Qt::Key_Space);
    EXPECT_FALSE(w.line("Video")->line().made);
    EXPECT_EQ(m.setup().folderSetup()->draft, settled) << "the preview changes nothing in the set-up";

    // Another page: its lines are highlighted; the card is as the user left it.
    QTest::mouseClick(w.questions()->stepsBar()->buttons()[3], Qt::LeftButton);
    // Asserted, not just expected, because the checks below make sense only on the inside page.
    ASSERT_EQ(m.setup().folderSetup()->page, Page::inside);
    // Video is in the list although the card has no video now: the highlight depends on the line's
    // page, not on whether the folder would be made.
    EXPECT_EQ(w.highlighted(), QStringList({"Video", "A7 IV", "FX3", "Photo", "A7 IV RAWs", "Audio"}));
    EXPECT_TRUE(preview->audioBox()->isChecked());
    EXPECT_FALSE(preview->videoBox()->isChecked());
    EXPECT_TRUE(w.line("Audio")->line().made);
    EXPECT_FALSE(w.line("Video")->line().made);

    // Nothing picked yet: two lines and no path.
    m.setup().setupGo(Page::place);
    // An existing place with no folder names means nothing is picked. That leaves the drive and
    // the "Pick a folder…" line, and the footer shows a dash in place of a path.
    m.setup().setupPlace(Place::existing({}));
    EXPECT_EQ(preview->lineRows().size(), 2u);
    EXPECT_EQ(s(preview->footerText()), "\u2013");
}

// A place folder named as long as a folder name may be, with no space in it:
// its line is cut with "…" inside the column (the whole name its tip), so its
// note and every other line's note stay in sight.
TEST_F(PreviewPanel, ALongNameKeepsEveryNoteInTheColumn) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE-SSD", DriveRole::working);
    }
    AppModel& m = start(&previewJune2026);
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    // 8 × 25 = 200 letters without a break, so word wrapping cannot help and the name has to be
    // cut.
    const QString longName = QString("Weddings").repeated(25);
    m.setup().setupPlace(Place::newFolder(longName));
    PreviewWindow w(m);
    // Lets pending layout work finish; positions and sizes read before this could be those from
    // before the layout ran.
    QCoreApplication::processEvents();
    auto* scroll = w.preview()->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // Rows and viewport have different parents, so both are compared in global coordinates. The
    // whole rectangle of a note has to lie inside this one; overlapping it is not enough.
    const QRect seen(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    for (PreviewLineRow* r : w.preview()->lineRows()) {
        auto* note = r->findChild<QLabel*>("previewNote");
        ASSERT_TRUE(note);
        if (note->text().isEmpty()) continue;
        EXPECT_TRUE(seen.contains(QRect(note->mapToGlobal(QPoint(0, 0)), note->size()))) << s(r->line().name.left(20));
    }
    // Found by the full name: the line keeps all 200 letters and only the label's drawing is
    // shortened.
    PreviewLineRow* place = w.line(longName);
    ASSERT_TRUE(place);
    auto* name = place->findChild<QLabel*>("previewName");
    ASSERT_TRUE(name);
    name->repaint();  // a cut name takes its tip as it is drawn
    EXPECT_EQ(name->toolTip(), Look::plainTip(longName)) << "the cut name is given whole";
    // The accessible name is the uncut name, a comma and the note, so a screen reader loses
    // nothing to the cut.
    EXPECT_EQ(place->accessibleName(), longName + ", new \u00B7 when you save");
}

// A drive's name at the length a drive's label may have (32 letters): the
// heading wraps within the panel, the drive's line and the picked folders'
// "on <drive>" notes give way with "…" in the column (before the folders' own
// short names), where they widened the lines past the panel and every line's
// end was cut off at its edge.
TEST_F(PreviewPanel, ALongDriveNameKeepsTheHeadingAndTheLinesInThePanel) {
    const QString drive = "FAKE Wedding Season Footage 2026";
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", drive, DriveRole::working);
    }
    AppModel& m = start(&previewJune2026);
    ASSERT_TRUE(m.drive("W1"));
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    // Two picked folders, so that more than one line repeats the drive's name. The note for Acme,
    // "on " and the 32 letters, is 35 characters long beside a four-letter name.
    m.setup().setupPlace(Place::existing({"2025", "Acme"}));
    m.setup().setupYearFolders(true);
    PreviewWindow w(m);
    QCoreApplication::processEvents();
    NextProjectPreview* preview = w.preview();
    const QRect panel(preview->mapToGlobal(QPoint(0, 0)), preview->size());
    const auto inPanel = [&](QWidget* widget) {
        return panel.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    };

    auto* heading = preview->findChild<QLabel*>("previewHeading");
    ASSERT_TRUE(heading);
    EXPECT_EQ(s(heading->text()), "Your next project on " + s(drive));
    EXPECT_TRUE(inPanel(heading));
    // For a wrapped label, heightForWidth is the height its text needs at the present width. A
    // smaller height would hide the last lines even though the label itself lies inside the panel.
    EXPECT_GE(heading->height(), heading->heightForWidth(heading->width())) << "cut short";
    // Checks the other direction: a minimum width above the actual one would mean that some part
    // of the text that cannot wrap runs out sideways.
    EXPECT_LE(heading->minimumSizeHint().width(), heading->width()) << "the heading runs past its place";

    auto* scroll = preview->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const QRect seen(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    int notes = 0;
    for (PreviewLineRow* r : preview->lineRows()) {
        EXPECT_TRUE(seen.contains(QRect(r->mapToGlobal(QPoint(0, 0)), r->size()))) << s(r->line().name);
        auto* note = r->findChild<QLabel*>("previewNote");
        ASSERT_TRUE(note);
        if (note->text().isEmpty()) continue;
        ++notes;
        EXPECT_TRUE(seen.contains(QRect(note->mapToGlobal(QPoint(0, 0)), note->size()))) << s(note->text());
    }
    // Guards the loop above, which skips empty notes and would pass without checking one if they
    // were all blank.
    EXPECT_GE(notes, 2) << "the year's and the client's folders say where they are";
    PreviewLineRow* acme = w.line("Acme");
    ASSERT_TRUE(acme);
    auto* note = acme->findChild<QLabel*>("previewNote");
    note->repaint();  // a cut note takes its tip as it is drawn
    // Cutting affects the drawing only; text() still returns the full note, which is why the cut
    // has to be seen through the tip.
    EXPECT_EQ(note->text(), "on " + drive) << "the whole note, as a screen reader reads it";
    EXPECT_EQ(note->toolTip(), Look::plainTip(note->text())) << "the cut note is given whole";
    // The note gives way before the folder's own short name.
    auto* name = acme->findChild<QLabel*>("previewName");
    ASSERT_TRUE(name);
    // A label at least as wide as its size hint has room for its whole text, so the shortage of
    // space was taken from the note.
    EXPECT_GE(name->width(), name->sizeHint().width()) << "Acme cut";
    EXPECT_EQ(acme->accessibleName(), "Acme, on " + drive);
}

// The footer's path with a place folder named at length with no space in
// it: the name gives way with "…" inside the panel, the whole path its tip;
// a short path is drawn whole, with no tip.
TEST_F(PreviewPanel, TheFooterPathStaysInThePanel) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE-SSD", DriveRole::working);
    }
    AppModel& m = start(&previewJune2026);
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    // 8 × 19 = 152 letters without a space.
    const QString longName = QString("Weddings").repeated(19);
    struct Case {
        QString place;
        bool cut;
    };
    for (const Case& c : {Case{longName, true}, Case{"Jobs", false}}) {
        m.setup().setupPlace(Place::newFolder(c.place));
        // Each round builds its own window on the same model, so a tip left by the long name
        // cannot carry over into the short case.
        PreviewWindow w(m);
        QCoreApplication::processEvents();
        NextProjectPreview* preview = w.preview();
        const QRect panel(preview->mapToGlobal(QPoint(0, 0)), preview->size());
        auto* footer = preview->findChild<QWidget*>("previewFooter");
        ASSERT_TRUE(footer);
        QStringList drawn;
        QString tip;
        for (QLabel* label : footer->findChildren<QLabel*>()) {
            // isVisibleTo asks whether the label would show if the preview did, so labels the
            // footer has hidden are skipped whether or not the window is on screen.
            if (!label->isVisibleTo(preview)) continue;
            EXPECT_TRUE(panel.contains(QRect(label->mapToGlobal(QPoint(0, 0)), label->size())))
                << "out of the panel: " << s(label->text().left(20));
            label->repaint();  // a cut name takes its tip as it is drawn
            // Every visible label must stay inside the panel, but only plain names are collected;
            // for other labels, such as the separators, the cast gives null.
            if (auto* name = qobject_cast<FooterName*>(label)) {
                drawn << name->shown();
                if (!name->toolTip().isEmpty()) tip = name->toolTip();
            }
        }
        EXPECT_TRUE(preview->footerText().startsWith("FAKE-SSD \u203A " + c.place + " \u203A ")) << s(preview->footerText());
        // Asserted because the lines below index both entries.
        ASSERT_EQ(drawn.size(), 2) << "the drive and the place are plain names";
        EXPECT_EQ(drawn[0], "FAKE-SSD");
        if (c.cut) {
            EXPECT_TRUE(drawn[1].endsWith(QChar(0x2026))) << s(drawn[1]);
            // With the "…" taken off, what remains must be the beginning of the name, so the cut
            // is at its end and not in the middle.
            EXPECT_TRUE(longName.startsWith(drawn[1].chopped(1)));
            // The tip on the cut name is the complete path, not just that folder's name.
            EXPECT_EQ(tip, Look::plainTip(preview->footerText())) << "the whole path is the tip";
        } else {
            EXPECT_EQ(drawn[1], c.place);
            EXPECT_TRUE(tip.isEmpty());
        }
    }
}

// Five levels deep, with a long client word and long folder names: the
// project's and the client's names give way with "…" (whole in their tip),
// keeping their indent, so every line stays in the column with its note
// whole, in either appearance.
TEST_F(PreviewPanel, ADeepGroupingKeepsEveryLineAndNoteInTheColumn) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE-SSD", DriveRole::working);
    }
    AppModel& m = start(&previewJune2026);
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    FolderTemplate t = m.setup().folderSetup()->draft;
    // The client line adds "name" to this label, which gives the "Production company or agency
    // name" looked up below.
    t.clientLabel = QString("Production company or agency");
    m.setup().setupChange(t);
    m.setup().setupPlace(Place::top());
    m.setup().setupGo(Page::grouping);
    // Five levels from the drive's top: year at depth 1, three fixed folders at 2 to 4, client at
    // 5, and the project at 6.
    m.setup().setupGrouping({Level::year(), Level::fixed("Commissioned brand films"), Level::fixed("Festival season"),
                             Level::fixed("Edits and deliveries"), Level::client()},
                            true);
    PreviewWindow w(m);
    for (const QPalette& appearance : {lightAppearance(), darkAppearance()}) {
        // The same window is repainted in the second palette, and the events are run before
        // measuring, so each round sees the layout that belongs to its appearance.
        w.window.setPalette(appearance);
        QCoreApplication::processEvents();
        auto* scroll = w.preview()->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        const QRect seen(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
        // The drive, five levels and the project make seven lines; nine means that at least two
        // inside folders are there too and get checked.
        ASSERT_GE(w.preview()->lineRows().size(), 9u);
        for (PreviewLineRow* r : w.preview()->lineRows()) {
            const std::string name = s(r->line().name);
            EXPECT_TRUE(seen.contains(QRect(r->mapToGlobal(QPoint(0, 0)), r->size()))) << "row out of the column: " << name;
            auto* note = r->findChild<QLabel*>("previewNote");
            ASSERT_TRUE(note);
            if (note->text().isEmpty()) continue;
            // Here the notes are short and must stay whole; it is the long names that give way,
            // the reverse of the long drive name above.
            EXPECT_GE(note->width(), note->sizeHint().width()) << "note cut: " << s(note->text());
            EXPECT_TRUE(seen.contains(QRect(note->mapToGlobal(QPoint(0, 0)), note->size())))
                << "note out of the column: " << s(note->text());
        }
        PreviewLineRow* project = nullptr;
        // The project is found by its page, since its name depends on the draft's date style and
        // shoot name.
        for (PreviewLineRow* r : w.preview()->lineRows())
            if (r->line().page == Page::name) project = r;
        PreviewLineRow* client = w.line("Production company or agency name");
        ASSERT_TRUE(project && client);
        for (PreviewLineRow* r : {project, client}) {
            // Names with slots are drawn by a Pieces widget made of several labels, not by the
            // single "previewName" label.
            auto* pieces = r->findChild<Pieces*>();
            ASSERT_TRUE(pieces);
            auto* icon = r->findChild<QWidget*>("previewSymbol");
            // 8 pixels of margin and 14 for each level: 8 + 5 × 14 = 78 for the client and 8 + 6 ×
            // 14 = 92 for the project. A line short of room must not win it by moving left.
            EXPECT_EQ(icon->x(), 8 + r->line().depth * 14) << "the indent is kept: " << s(r->line().name);
            EXPECT_EQ(pieces->toolTip(), Look::plainTip(r->line().name)) << "the cut name is given whole";
            QStringList drawn;
            for (QLabel* piece : pieces->findChildren<QLabel*>())
                if (piece->isVisibleTo(pieces)) drawn << piece->text();
            // Only visible pieces are joined, so the "…" must end what is really drawn, whichever
            // piece it falls in.
            EXPECT_TRUE(drawn.join("").endsWith(QChar(0x2026))) << s(drawn.join("|"));
        }
    }
}

// The middle of the ink drawn by a line's part, in the line's own rows.
double inkMiddle(PreviewLineRow* row, QWidget* part) {
    QImage image(part->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels; clearing it to transparent lets the alpha test below tell
    // letters from background.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's background, which would otherwise count as ink
    // and make the result the middle of the widget instead of the letters.
    part->render(&image, {}, {}, QWidget::DrawChildren);
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 100) {
                // The top is fixed by the first inked row, while the bottom moves on with each
                // later one. The alpha limit of 100 out of 255 leaves out faint smoothed edges.
                if (top < 0) top = y;
                bottom = y;
            }
    // For example, a part 6 pixels down its row with ink in rows 4 to 13 gives 6 + 8.5 = 14.5.
    // With no ink both ends stay at -1.
    return part->mapTo(row, QPoint(0, 0)).y() + (top + bottom) / 2.0;
}

// A folder's name stands level with its note, in the row's middle.
TEST_F(PreviewPanel, ANameStandsLevelWithItsNote) {
    AppModel& m = onTopGroupedBy({Level::fixed("Edits")});
    PreviewWindow w(m);
    QCoreApplication::processEvents();
    PreviewLineRow* edits = w.line("Edits");
    ASSERT_TRUE(edits);
    auto* name = edits->findChild<QLabel*>("previewName");
    auto* note = edits->findChild<QLabel*>("previewNote");
    ASSERT_TRUE(name && note);
    // The tolerance covers the shapes of letters: "Edits" has nothing below the baseline while the
    // note's text has, so their ink middles differ slightly even on one baseline.
    EXPECT_NEAR(inkMiddle(edits, name), edits->height() / 2.0, 2.5);
    EXPECT_NEAR(inkMiddle(edits, note), edits->height() / 2.0, 2.5);
}

// The paths of the preview's inside lines, rebuilt from their depths.
QStringList insidePaths(const NextProjectPreview& preview) {
    // `stack` holds the folder names from the project down to the current line, and `out` gets one
    // joined path per inside line, a parent before its children. Lines of folders that would not
    // be made are included too.
    QStringList out, stack;
    int project = -1;
    for (PreviewLineRow* r : preview.lineRows()) {
        const Line& l = r->line();
        // The project's line comes before its inside lines, so its depth is known by the time they
        // are reached.
        if (l.page == Page::name) project = l.depth;
        if (l.page != Page::inside) continue;
        // Cuts the stack back to the line's parent. With the project at depth 1, Video at 2 keeps
        // nothing; A7 IV at 3 keeps "Video"; FX3 at 3 drops A7 IV again and becomes "Video/FX3".
        stack = stack.mid(0, l.depth - project - 1);
        stack << l.name;
        out << stack.join(u'/');
    }
    return out;
}

// Edits the inside page by clicks and typing, notes the paths the preview shows, saves through the
// review page, and compares the template read from the catalogue with those paths. The drive must
// look the same afterwards.
TEST_F(PreviewPanel, ANewSetupSavesTheFoldersThePreviewShowed) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ASSERT_TRUE(makeTree(work.mountPoint(), {"Clients/Acme/2026-05-01 Launch/clip.MOV"}));
    DriveRecord d;
    {
        Catalog c(space.catalogPath());
        d = catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    AppModel& m = start(&previewJune2026);
    EXPECT_TRUE(openSetup(m, d, false));
    m.setup().setupPick({"Clients"});
    PreviewWindow w(m);
    // Taken before any edit, to be compared with the drive's top after the save.
    const QStringList top = topNames(work.mountPoint());
    QTest::mouseClick(w.questions()->stepsBar()->buttons()[3], Qt::LeftButton);
    auto* page = qobject_cast<InsidePage*>(w.questions()->page());
    ASSERT_TRUE(page);

    QTest::mouseClick(page->chip(InsideEdits::Chip::audio), Qt::LeftButton);
    QTest::mouseClick(page->chip(InsideEdits::Chip::emptyFolder), Qt::LeftButton);
    // The empty-folder chip was pressed last, so its row is at the end, after Audio.
    InsideFolderRow* fresh = page->rows().back();
    ASSERT_EQ(s(fresh->nameField()->text()), "New folder");
    fresh->nameField()->setFocus(Qt::OtherFocusReason);
    // Selecting the old name first makes the typing replace it instead of adding to it.
    fresh->nameField()->selectAll();
    QTest::keyClicks(fresh->nameField(), "Deliverables");
    // The last row is asked for again after the typing, so the menu used belongs to the row the
    // page shows now.
    chooseInMenu(page->rows().back()->holdsMenu(), "Downloads go here");
    InsideFolderRow* photo = page->rows().at(1);
    ASSERT_EQ(s(photo->nameField()->text()), "Photo");
    photo->nameField()->setFocus(Qt::OtherFocusReason);
    photo->nameField()->selectAll();
    QTest::keyClicks(photo->nameField(), "Stills");

    NextProjectPreview* preview = w.preview();
    EXPECT_FALSE(w.line("Audio")->line().made);
    // Audio starts unticked on the sample card. Ticking it gives the card all three kinds,
    // matching the three true flags passed to insideFolders at the end.
    QTest::mouseClick(preview->audioBox(), Qt::LeftButton, {}, QPoint(6, preview->audioBox()->height() / 2));
    EXPECT_TRUE(w.line("Audio")->line().made);
    // Recorded before Next is pressed, while the inside page and its preview are still up.
    const QStringList shownPaths = insidePaths(*preview);

    QTest::mouseClick(w.questions()->nextButton(), Qt::LeftButton);
    // The first Next leads only to the review page; the second one saves.
    ASSERT_EQ(m.setup().folderSetup()->page, Page::review);
    QTest::mouseClick(w.questions()->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle()));  // saved off the GUI thread
    auto* done = w.step<DoneStep>();
    ASSERT_TRUE(done) << s(m.setup().folderSetup()->error.value_or("no error"));

    // Opens the catalogue afresh, so the checks read what was stored and not what the model still
    // holds in memory.
    Catalog c(space.catalogPath());
    const std::optional<FolderTemplate> saved = FolderTemplate::saved(d.uuid, c);
    ASSERT_TRUE(saved);
    // The camera names have to be the preview's own samples, two for video and one for photos, or
    // the camera folders in the two lists would differ.
    EXPECT_EQ(saved->insideFolders(true, true, true, {"A7 IV", "FX3"}, {"A7 IV"}).folders, shownPaths);
    // The downloads choice was made on the new row after it was renamed, so it must point at
    // "Deliverables" and not at "New folder".
    EXPECT_EQ(saved->downloads, std::optional<QString>("Deliverables"));
    EXPECT_EQ(saved->downloadsFolder(), "Deliverables");
    EXPECT_EQ(s(saved->inside.at(1).name), "Stills");
    // Renaming Photo to Stills must leave its condition as it was.
    EXPECT_EQ(saved->inside.at(1).when, When::photo);
    EXPECT_EQ(topNames(work.mountPoint()), top);
    EXPECT_EQ(topNames(work.mountPoint() + "/Clients"), QStringList({"Acme"})) << "nothing was written to the drive";
}

// Three levels deep the project's line still has room for the whole name:
// its short note "new" takes no more than its word, and the name is not cut.
TEST_F(PreviewPanel, AShortNoteLeavesTheNameBesideItWhole) {
    // Year, fixed folder and client take depths 1 to 3, so the project's line is indented to depth
    // 4, two levels less than in the deep grouping where it had to be cut.
    AppModel& m = onTopGroupedBy({Level::year(), Level::fixed("Client work"), Level::client()});
    PreviewWindow w(m);
    QCoreApplication::processEvents();
    PreviewLineRow* project = nullptr;
    for (PreviewLineRow* r : w.preview()->lineRows())
        if (r->line().page == Page::name) project = r;
    ASSERT_TRUE(project);
    auto* pieces = project->findChild<Pieces*>();
    auto* note = project->findChild<QLabel*>("previewNote");
    ASSERT_TRUE(pieces && note);
    EXPECT_EQ(s(note->text()), "new");
    // Wide enough for its size hint, so the spare width went to the name and was not kept for the
    // note.
    EXPECT_GE(pieces->width(), pieces->sizeHint().width()) << "the name is cut";
    EXPECT_TRUE(pieces->toolTip().isEmpty()) << "a whole name has no tip";
}

}  // namespace
