// The place page and its folder picker over a real model, catalog and ext4
// working drive, clicked and typed at for real (offscreen).
#include "SetupWindowHarness.h"
#include "ShownWithin.h"
#include "VeskarUI/StdText.h"
#include "VeskarModel/SetupTree.h"

#include "VeskarUI/Kit/ChoiceCard.h"
#include "VeskarUI/Kit/LinkButton.h"

#include <QScrollArea>
#include <QScrollBar>
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Kit/SmallButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Setup/FolderPicker.h"
#include "VeskarUI/Setup/FoundLayoutBox.h"
#include "VeskarUI/Setup/PickerRow.h"
#include "VeskarUI/Setup/PlacePage.h"
#include "VeskarUI/Setup/ReviewPage.h"

#include "HeldStep.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QCheckBox>
#include <QProcess>
#include <QScopeGuard>
#include <cstdlib>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QToolButton>

namespace {

using Page = AppModel::FolderSetup::Page;
using Place = AppModel::FolderSetup::Place;
using Level = FolderTemplate::Level;

// A working drive with a Clients folder of dated projects by client, a year
// folder with clients inside, a camera folder at the top and a folder of no pattern.
const QStringList driveTree{
    "Clients/Acme/2026-05-01 Launch/clip.MOV",
    "Clients/Acme/2026-04-12 Teaser/clip.MOV",
    "Clients/Brandt/2026-03-03 Portraits/a.JPG",
    "2025/Nordlicht/2025-11-02 Gala/clip.MOV",
    "DCIM/100CANON/IMG_0001.JPG",
    "Misc stuff/notes.txt",
};

class PlacePageTest : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }

    // The drive catalogued as working, the model started and a new set-up opened on it.
    AppModel& openOn(MountedVolume& v) {
        EXPECT_TRUE(makeTree(v.mountPoint(), driveTree));
        {
            Catalog c(space.catalogPath());
            drive = catalogueVolume(c, v.mountPoint(), DriveRole::working);
        }
        AppModel& m = start(&june2026);
        EXPECT_TRUE(openSetup(m, drive, false));
        return m;
    }
    const AppModel::FolderSetup& setup() { return *model().setup().folderSetup(); }
    bool listed() {
        return runUntil([&] { return setup().folders.has_value(); });
    }
    bool scanned() {
        return runUntil([&] { return setup().result.has_value() && model().setup().setupScansRunning() == 0; });
    }
    static PickerRow* row(FolderPicker* p, const QString& name) {
        for (PickerRow* r : p->rows()) {
            if (r->entry().name == name) return r;
        }
        return nullptr;
    }
    static QStringList picked(FolderPicker* p) {
        QStringList names;
        for (PickerRow* r : p->rows()) {
            if (r->picked()) names << r->entry().name;
        }
        return names;
    }
    static QString message(FolderPicker* p) {
        auto* m = p->list()->findChild<QLabel*>("pickerMessage");
        return m && m->isVisibleTo(p) ? m->text() : QString();
    }
    DriveRecord drive;
};

TEST_F(PlacePageTest, CardsSetThePlaceAndTheNewFolderNameShowsItsProblemsOnlyWhileChosen) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = openOn(work);
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    QuestionsStep* q = w.questions();
    QLineEdit* field = page->nameField();
    auto* problem = page->findChild<QLabel*>("placeProblem");
    ASSERT_TRUE(problem);

    click(page->topCard(), Qt::LeftButton);
    EXPECT_EQ(setup().place, Place::top());
    EXPECT_TRUE(page->topCard()->on());
    EXPECT_FALSE(field->isVisible()) << "on a drive the field belongs to the new folder";
    EXPECT_TRUE(q->nextButton()->isEnabled());

    // Choosing the new folder takes the page's name; "Clients" is already on the drive.
    click(page->newCard(), Qt::LeftButton);
    EXPECT_EQ(setup().place, Place::newFolder("Clients"));
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(problem->isVisible());
    EXPECT_FALSE(q->nextButton()->isEnabled());

    struct Typed {
        QString name;
        QString problem;  // empty: none
    };
    const Typed typed[] = {
        {"clients", "There's already a \u201CClients\u201D folder on FAKE-WORK. Pick it in \u201CA folder already on "
                    "FAKE-WORK\u201D instead."},
        {"Work/2026", "The name can't contain / or :."},
        {"dcim", "\u201Cdcim\u201D is a camera's or the drive's own folder name. Pick another."},
        {"   ", "Type a name for the folder."},
        {"Jobs", ""},
    };
    field->setFocus();
    for (const Typed& t : typed) {
        field->selectAll();
        w.type(t.name);
        EXPECT_EQ(QApplication::focusWidget(), field) << "typing keeps the field";
        EXPECT_EQ(field->text(), t.name);
        EXPECT_EQ(setup().place, Place::newFolder(t.name));
        EXPECT_EQ(problem->isVisible(), !t.problem.isEmpty()) << s(t.name);
        if (!t.problem.isEmpty()) {
            EXPECT_EQ(s(problem->text()), s(m.setup().setupPlaceProblem().value_or("")));
        }
        EXPECT_EQ(q->nextButton()->isEnabled(), t.problem.isEmpty()) << s(t.name);
    }
    // The problem of a bad name hides with its card, and the name comes back with it.
    field->selectAll();
    w.type("Clients");
    click(page->topCard(), Qt::LeftButton);
    EXPECT_FALSE(problem->isVisible());
    EXPECT_TRUE(q->nextButton()->isEnabled());
    click(page->newCard(), Qt::LeftButton);
    EXPECT_EQ(setup().place, Place::newFolder("Clients"));

    // A folder already there: the folder last looked at (the preset's "Clients"), in the picker.
    click(page->existingCard(), Qt::LeftButton);
    EXPECT_EQ(setup().place, Place::existing({"Clients"}));
    EXPECT_TRUE(page->picker()->isVisible());
    EXPECT_FALSE(problem->isVisible());
    EXPECT_TRUE(q->nextButton()->isEnabled());
    // None picked: Continue waits, and the problem shows only under the name field.
    m.setup().setupPlace(Place::existing({}));
    EXPECT_FALSE(problem->isVisible());
    EXPECT_FALSE(q->nextButton()->isEnabled());
}

TEST_F(PlacePageTest, AComputerFolderAlwaysShowsItsFieldAndTypingChoosesIt) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Footage", DriveRole::working);
    }
    AppModel& m = start(&june2026);
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    m.setup().editShown([&](AppModel::FolderSetup& f) { f.isComputer = true; });
    m.setup().setupPlace(Place::top());
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->existingCard());
    EXPECT_FALSE(page->picker());
    EXPECT_FALSE(page->findChild<QWidget*>("scanBlock"));
    EXPECT_EQ(s(page->topCard()->text()), "Straight inside \u201CFAKE Footage\u201D");
    EXPECT_TRUE(page->topCard()->on());
    EXPECT_TRUE(page->nameField()->isVisible());
    page->nameField()->setFocus();
    page->nameField()->selectAll();
    w.type("Jobs");
    EXPECT_EQ(setup().place, Place::newFolder("Jobs"));
    EXPECT_TRUE(page->newCard()->on());
    EXPECT_EQ(QApplication::focusWidget(), page->nameField());
}

TEST_F(PlacePageTest, TheScanBlockInEachStateAndUseThisReachesReview) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = openOn(work);
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    const auto block = [&]() { return page->findChild<QWidget*>("scanBlock"); };
    ASSERT_TRUE(scanned());
    // The scan runs off the model's thread: until its result lands, the scanning row.
    m.setup().setupRead();
    ASSERT_TRUE(block());
    ASSERT_TRUE(block()->findChild<QLabel*>());
    EXPECT_EQ(s(block()->findChild<QLabel*>()->text()), "Looking at FAKE-WORK's folder names\u2026");
    ASSERT_TRUE(scanned());
    QCoreApplication::processEvents();

    struct Case {
        bool unreadable;
        int64_t folders;
        QString want;  // empty: no block
    };
    const Case cases[] = {
        {true, 0, "Veskar can't read FAKE-WORK's folders: your user account has no permission to see them. You can "
                  "still make a new folder below."},
        {false, 4, "Veskar couldn't spot one pattern across FAKE-WORK. That's fine: just point to the folder your "
                   "work lives in."},
        {false, 0, ""},
    };
    const FolderScan::Result real = *setup().result;
    for (const Case& c : cases) {
        FolderScan::Result r;
        r.unreadable = c.unreadable;
        r.folders = c.folders;
        m.setup().editShown([&](AppModel::FolderSetup& f) { f.result = r; });
        m.standInChanged(AppModel::Field::folderSetup);
        if (c.want.isEmpty()) {
            EXPECT_FALSE(block());
        } else {
            auto* note = qobject_cast<SetupNote*>(block());
            ASSERT_TRUE(note);
            EXPECT_EQ(note->tone(), c.unreadable ? SetupNote::Tone::amber : SetupNote::Tone::grey);
            EXPECT_EQ(s(note->text()), s(c.want));
        }
    }

    // A layout the drive follows: the box, and "Use this" takes it to the review.
    FolderScan::Result found = real;
    if (!found.template_ || found.usePresets) {
        found.template_ = FolderTemplate::classic(NewShoot::DateStyle::iso);
        found.template_->levels = {Level::fixed("Clients"), Level::client()};
        found.usePresets = false;
        found.matching = 3;
    }
    m.setup().editShown([&](AppModel::FolderSetup& f) { f.result = found; });
    m.standInChanged(AppModel::Field::folderSetup);
    auto* box = qobject_cast<FoundLayoutBox*>(block());
    ASSERT_TRUE(box);
    EXPECT_EQ(s(box->text()), s(QString("Veskar found how you organise FAKE-WORK. %1 of your %2 projects follow this.")
                                    .arg(found.matching)
                                    .arg(found.total())));
    click(box->useButton(), Qt::LeftButton);
    EXPECT_EQ(setup().page, Page::review);
    EXPECT_TRUE(setup().learned);
    EXPECT_EQ(setup().visited.size(), 5);
    EXPECT_EQ(setup().draft, *found.template_);
    EXPECT_TRUE(w.page<ReviewPage>());

    // Back on the first page, the layout taken: no block.
    m.setup().setupGo(Page::place);
    page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->findChild<QWidget*>("scanBlock"));
}

// The found layout's count is drawn in the secondary ink of the appearance in
// force, also after the desktop turns dark and back while the box shows.
TEST_F(PlacePageTest, TheFoundLayoutsCountFollowsTheAppearance) {
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    QWidget holder;
    holder.setPalette(light);
    auto* column = new QVBoxLayout(&holder);
    auto* box = new FoundLayoutBox("Veskar found how you organise FAKE-WORK.", "3 of your 4 projects follow this.",
                                   {}, &holder);
    column->addWidget(box);
    holder.show();
    auto* says = box->findChild<QLabel*>("foundText");
    ASSERT_TRUE(says);
    for (const QPalette* palette : {&light, &dark, &light}) {
        holder.setPalette(*palette);
        const QString ink = Look::ink(*palette, Look::secondary).name(QColor::HexArgb);
        EXPECT_TRUE(says->text().contains(ink)) << s(says->text()) << " wants " << s(ink);
    }
}

TEST_F(PlacePageTest, TheSameLayoutLinkTakesTheOtherDrivesLayout) {
    FolderTemplate other = FolderTemplate::classic(NewShoot::DateStyle::iso);
    // A long summary: the link is cut, never the page widened past its column.
    other.levels = {Level::fixed("Everything we shot for clients and friends"), Level::year(), Level::client()};
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE-SSD", DriveRole::working);
        catalogueDrive(c, "W2", "FAKE Archive", DriveRole::working);
        other.save("W2", c);
    }
    AppModel& m = start(&june2026);
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    auto* line = page->findChild<QWidget*>("sameLayout");
    ASSERT_TRUE(line);
    auto* lead = line->findChild<QLabel*>();
    EXPECT_EQ(s(lead->text()), "Or use the same setup as FAKE Archive:");
    auto* link = line->findChild<LinkButton*>("sameLayoutLink");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->text(), other.summary()) << "the link names the layout, not the drive";
    auto* column = page->findChild<QWidget*>("placeColumn");
    auto* scroll = qobject_cast<QScrollArea*>(column->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    EXPECT_GT(link->sizeHint().width() + lead->sizeHint().width(), scroll->viewport()->width());
    EXPECT_LE(column->minimumSizeHint().width(), scroll->viewport()->width());
    click(link, Qt::LeftButton);
    EXPECT_EQ(setup().page, Page::review);
    EXPECT_EQ(setup().visited.size(), 5);
    EXPECT_EQ(setup().draft.levels, other.levels);
    EXPECT_EQ(setup().start.value_or(""), "Same as FAKE Archive");
    EXPECT_EQ(setup().startDrive.value_or(""), "FAKE Archive");

    // A start is chosen by its kind and id, never by its title: the preset as
    // a preset; an id of the other kind, or a title, chooses nothing.
    const FolderTemplate::Preset& preset = FolderTemplate::presets().front();
    m.setup().setupBackToBuilding();
    m.setup().setupStart(SetupStart::Kind::preset, preset.name);
    EXPECT_EQ(setup().draft.levels, preset.template_.levels);
    EXPECT_FALSE(setup().startDrive);
    const AppModel::FolderSetup before = setup();
    for (const auto& [kind, id] : {std::pair{SetupStart::Kind::preset, QString("W2")},
                                   std::pair{SetupStart::Kind::preset, QString("Same as FAKE Archive")},
                                   std::pair{SetupStart::Kind::sameAsDrive, preset.name},
                                   std::pair{SetupStart::Kind::sameAsDrive, QString("FAKE Archive")}}) {
        SCOPED_TRACE(s(id));
        m.setup().setupStart(kind, id);
        EXPECT_EQ(setup(), before);
    }
}

TEST_F(PlacePageTest, PickerWalksTheRealDriveByMouse) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = openOn(work);
    // The preset's "Clients" is on the drive, so the set-up starts with it picked; start with none.
    m.setup().setupPlace(Place::existing({}));
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    FolderPicker* p = page->picker();
    ASSERT_TRUE(p->isVisible());
    ASSERT_TRUE(listed());
    QCoreApplication::processEvents();

    // The top: counts, the reserved camera folder, nothing picked.
    struct Row {
        QString name, count;
        bool opens;
    };
    const Row rows[] = {{"Clients", "2 folders", true},
                        {"2025", "1 folder", true},
                        {"Misc stuff", "empty", false},
                        {"DCIM", "camera folder \u00B7 can't use", false}};
    for (const Row& r : rows) {
        PickerRow* shown = row(p, r.name);
        ASSERT_TRUE(shown) << s(r.name);
        EXPECT_EQ(s(shown->findChild<QLabel*>("rowCount")->text()), s(r.count));
        EXPECT_EQ(shown->chevron() != nullptr, r.opens) << s(r.name);
    }
    EXPECT_TRUE(picked(p).isEmpty());
    EXPECT_FALSE(p->findChild<QToolButton*>("pickerBack")->isEnabled());

    // Reserved rows can be neither picked nor opened.
    click(row(p, "DCIM"), Qt::LeftButton);
    dclick(row(p, "DCIM"), Qt::LeftButton);
    EXPECT_EQ(setup().place, Place::existing({}));
    EXPECT_TRUE(setup().browse.isEmpty());

    // A click picks, and only that row is highlighted; a folder with nothing inside only picks on a double click.
    click(row(p, "Clients"), Qt::LeftButton);
    EXPECT_EQ(setup().place, Place::existing({"Clients"}));
    EXPECT_EQ(picked(p), QStringList{"Clients"});
    EXPECT_EQ(s(p->findChild<QLabel*>("footerPath")->text()), "FAKE-WORK \u203A Clients");
    dclick(row(p, "Misc stuff"), Qt::LeftButton);
    EXPECT_EQ(setup().place, Place::existing({"Misc stuff"}));
    EXPECT_TRUE(setup().browse.isEmpty());
    EXPECT_EQ(picked(p), QStringList{"Misc stuff"});

    // The chevron opens without picking; the picked folder is not at this level.
    click(row(p, "Clients")->chevron(), Qt::LeftButton);
    ASSERT_TRUE(listed());
    EXPECT_EQ(setup().browse, QStringList{"Clients"});
    EXPECT_EQ(setup().place, Place::existing({"Misc stuff"}));
    EXPECT_TRUE(picked(p).isEmpty());
    ASSERT_TRUE(row(p, "Acme"));
    ASSERT_TRUE(row(p, "Brandt"));

    // A folder removed between two clicks: opening it lands on its parent.
    ASSERT_TRUE(QDir(work.mountPoint() + "/Clients/Brandt").removeRecursively());
    click(row(p, "Brandt")->chevron(), Qt::LeftButton);
    ASSERT_TRUE(listed());
    EXPECT_EQ(setup().browse, QStringList{"Clients"});
    EXPECT_TRUE(row(p, "Acme"));
    EXPECT_FALSE(row(p, "Brandt"));

    // A double click picks and opens; the path bar goes back up.
    dclick(row(p, "Acme"), Qt::LeftButton);
    ASSERT_TRUE(listed());
    EXPECT_EQ(setup().place, Place::existing({"Clients", "Acme"}));
    EXPECT_EQ(setup().browse, (QStringList{"Clients", "Acme"}));
    const QList<LinkButton*> crumbs = p->findChildren<LinkButton*>("crumb");
    ASSERT_EQ(crumbs.size(), 3);
    EXPECT_EQ(s(crumbs[0]->text()), "FAKE-WORK");
    click(crumbs[1], Qt::LeftButton);
    ASSERT_TRUE(listed());
    EXPECT_EQ(setup().browse, QStringList{"Clients"});
    EXPECT_EQ(picked(p), QStringList{"Acme"}) << "the picked folder is at this level again";
    click(p->findChild<QToolButton*>("pickerBack"), Qt::LeftButton);
    ASSERT_TRUE(listed());
    EXPECT_TRUE(setup().browse.isEmpty());
}

// Opened deep into folders with long names, the picker's path bar and its
// footer stay within the page: a name that does not fit is cut with "…" and
// the page is never widened past its column.
TEST_F(PlacePageTest, PickerKeepsALongPathWithinThePage) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QStringList path{"Nordlicht Festival Productions and Friends of the Festival",
                           "Summer tour across the Alps and the Dolomites, every stage",
                           "Backstage and crew portraits"};
    ASSERT_TRUE(makeTree(work.mountPoint(), {path.join(u'/') + "/2026-05-01 Launch/clip.MOV"}));
    AppModel& m = openOn(work);
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    m.setup().setupPick(path);
    m.setup().setupBrowse(path);
    ASSERT_TRUE(listed());
    ASSERT_EQ(setup().browse, path);
    // Laid out after the listing's redraw, and the scroll area after that.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* column = page->findChild<QWidget*>("placeColumn");
    QWidget* viewport = column->parentWidget();
    EXPECT_LE(column->minimumSizeHint().width(), viewport->width()) << "the page is widened past its column";
    FolderPicker* p = page->picker();
    ASSERT_TRUE(p->isVisible());
    const QRect seen(QPoint(0, 0), viewport->size());
    const QList<LinkButton*> crumbs = p->findChildren<LinkButton*>("crumb");
    ASSERT_EQ(crumbs.size(), 4);
    for (LinkButton* crumb : crumbs) {
        const QRect at(crumb->mapTo(viewport, QPoint(0, 0)), crumb->size());
        EXPECT_TRUE(seen.contains(at)) << "runs out of the page: " << s(crumb->text());
    }
    EXPECT_GE(crumbs.front()->width(), crumbs.front()->sizeHint().width()) << "the drive's short name is whole";
    EXPECT_TRUE(shownWithin(p->findChild<QLabel*>("footerPath"), viewport));
    // Every crumb still goes where it says.
    click(crumbs[2], Qt::LeftButton);
    ASSERT_TRUE(listed());
    EXPECT_EQ(setup().browse, path.mid(0, 2));
}

TEST_F(PlacePageTest, PickerByKeyboardAndTheYearToggle) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = openOn(work);
    // The preset's "Clients" is on the drive, so the set-up starts with it picked; start with none.
    m.setup().setupPlace(Place::existing({}));
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    FolderPicker* p = page->picker();
    ASSERT_TRUE(p->isVisible());
    ASSERT_TRUE(listed());
    QCoreApplication::processEvents();
    p->list()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), p->list());
    const auto ringOn = [&](const QString& name) {
        for (int i = 0; i < 8 && p->rows()[static_cast<size_t>(p->ringed())]->entry().name != name; ++i)
            w.key(Qt::Key_Down);
        return p->rows()[static_cast<size_t>(p->ringed())]->entry().name == name;
    };
    // Down to "2025", Return opens it, Space picks the client inside.
    p->list()->setFocus();
    w.key(Qt::Key_Home);
    ASSERT_TRUE(ringOn("2025"));
    w.key(Qt::Key_Return);
    ASSERT_TRUE(listed());
    EXPECT_EQ(setup().browse, QStringList{"2025"});
    EXPECT_EQ(setup().place, Place::existing({})) << "Return opens without picking";
    EXPECT_EQ(QApplication::focusWidget(), p->list());
    w.key(Qt::Key_Space);
    EXPECT_EQ(setup().place, Place::existing({"2025", "Nordlicht"}));

    // The year toggle names the year folder and switches the levels.
    QCheckBox* year = p->yearToggle();
    ASSERT_TRUE(year->isVisible());
    EXPECT_EQ(s(year->text()), "\u201C2025\u201D is a year: use each project's year");
    EXPECT_TRUE(year->isChecked());
    EXPECT_EQ(setup().draft.levels, (std::vector<Level>{Level::year(), Level::fixed("Nordlicht"), Level::client()}));
    click(year, Qt::LeftButton);
    EXPECT_FALSE(setup().yearFolders);
    EXPECT_EQ(setup().draft.levels,
              (std::vector<Level>{Level::fixed("2025"), Level::fixed("Nordlicht"), Level::client()}));

    // Ctrl+Up goes up; on the top the reserved row takes no Space.
    p->list()->setFocus();
    w.key(Qt::Key_Up, Qt::ControlModifier);
    ASSERT_TRUE(listed());
    EXPECT_TRUE(setup().browse.isEmpty());
    ASSERT_TRUE(ringOn("DCIM"));
    w.key(Qt::Key_Space);
    w.key(Qt::Key_Return);
    EXPECT_EQ(setup().place, Place::existing({"2025", "Nordlicht"}));
    EXPECT_TRUE(setup().browse.isEmpty());
    EXPECT_FALSE(year->isHidden());
    w.key(Qt::Key_Home);
    ASSERT_TRUE(ringOn("Clients"));
    w.key(Qt::Key_Space);
    EXPECT_EQ(setup().place, Place::existing({"Clients"}));
    EXPECT_TRUE(year->isHidden()) << "no year folder on the path";
    EXPECT_EQ(picked(p), QStringList{"Clients"});
}

// The picker's rows draw their folder symbols and their names and counts in
// the palette of the appearance in force (its ink or its highlight), also
// after the desktop turns dark and back while the list shows.
TEST_F(PlacePageTest, PickerRowsFollowTheAppearance) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = openOn(work);
    m.setup().setupPlace(Place::existing({}));
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    FolderPicker* p = page->picker();
    ASSERT_TRUE(listed());
    QCoreApplication::processEvents();
    ASSERT_FALSE(p->rows().empty());
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    for (const QPalette* palette : {&light, &dark, &light}) {
        w.window.setPalette(*palette);
        const QRgb ink = palette->color(QPalette::WindowText).rgb();
        for (PickerRow* r : p->rows()) {
            ASSERT_FALSE(r->picked());
            for (QLabel* l : r->findChildren<QLabel*>()) {
                const QColor drawn = l->pixmap().isNull() ? l->palette().color(QPalette::WindowText) : symbolInk(l);
                const QColor blue = Look::systemBlue(l->palette());
                const bool blued = std::abs(drawn.red() - blue.red()) + std::abs(drawn.green() - blue.green()) +
                                       std::abs(drawn.blue() - blue.blue()) <= 3;
                EXPECT_TRUE(drawn.rgb() == ink || blued)
                    << s(r->entry().name) << " " << s(l->text()) << " " << s(drawn.name())
                    << (palette == &dark ? " in dark" : " in light");
            }
        }
    }
}

TEST_F(PlacePageTest, PickerOfAnUnpluggedDrive) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = openOn(work);
    // The preset's "Clients" is on the drive, so the set-up starts with it picked; start with none.
    m.setup().setupPlace(Place::existing({}));
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    FolderPicker* p = page->picker();
    ASSERT_TRUE(p->isVisible());
    ASSERT_TRUE(listed());
    QCoreApplication::processEvents();
    ASSERT_FALSE(p->rows().empty());
    // Unplugged: what was listed stays; a new level reads the sentence.
    ASSERT_TRUE(work.volume->unmount());
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, drive.uuid); }));
    EXPECT_FALSE(p->rows().empty());
    click(row(p, "Clients")->chevron(), Qt::LeftButton);
    EXPECT_TRUE(p->rows().empty());
    EXPECT_EQ(s(message(p)), "Plug in FAKE-WORK to see its folders.");
    // The path bar still works.
    click(p->findChildren<LinkButton*>("crumb").first(), Qt::LeftButton);
    EXPECT_TRUE(setup().browse.isEmpty());
    EXPECT_EQ(s(message(p)), "Plug in FAKE-WORK to see its folders.");
}

// The drive pulled out while its folders are scanned (held at its last top
// folder, the mount taken away at once as the desktop does when a drive goes):
// the scan that ends is dropped, so the page offers no layout learned from the
// folders read before it went, and the picker asks for the drive. Once it is
// back it is read again, whole.
TEST_F(PlacePageTest, ADrivePulledOutWhileScannedOffersNoLayoutFromPartOfIt) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString point = work.mountPoint();
    ASSERT_TRUE(makeTree(point, {"Zeta/Archive/2019-05-01 One/clip.MOV", "Zeta/Archive/2019-06-01 Two/clip.MOV",
                                 "Zeta/Archive/2019-07-01 Three/clip.MOV", "Zeta/Archive/2019-08-01 Four/clip.MOV"}));
    AppModel& m = openOn(work);
    m.setup().setupPlace(Place::existing({}));
    SetupWindow w(m);
    ASSERT_TRUE(w.page<PlacePage>());
    const auto block = [&]() { return w.page<PlacePage>()->findChild<QWidget*>("scanBlock"); };
    ASSERT_TRUE(scanned());
    ASSERT_TRUE(listed());
    ASSERT_FALSE(m.setup().setupFound());

    std::function<void(const QString&)> seam;
    const auto hold = HeldStep::atFirst(seam);
    ReadOnlyFile::setListingHook([&seam, zeta = point + "/Zeta"](const QString& folder) {
        if (folder == zeta) seam(folder);
    });
    const auto unhooked = qScopeGuard([] { ReadOnlyFile::setListingHook({}); });
    m.setup().setupRead();
    ASSERT_TRUE(hold->reached.tryAcquire(1, 60000));
    QProcess pull;
    pull.start(QStringLiteral("umount"), {QStringLiteral("-l"), point});
    const bool pulled = pull.waitForFinished(10000) && pull.exitCode() == 0;
    hold->goOn.release();
    ASSERT_TRUE(pulled);
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, drive.uuid) && m.setup().setupScansRunning() == 0; }));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(setup().result);
    EXPECT_FALSE(m.setup().setupFound());
    EXPECT_FALSE(block());
    FolderPicker* p = w.page<PlacePage>()->picker();
    click(p->findChildren<LinkButton*>("crumb").first(), Qt::LeftButton);
    EXPECT_EQ(s(message(p)), "Plug in FAKE-WORK to see its folders.");

    // Back, the drive is read again, whole: the picker lists its top, and the
    // page tells that the whole drive follows no one pattern.
    ASSERT_TRUE(work.volume->remount());
    emit events().mounted(point);
    ASSERT_TRUE(runUntil([&] { return setup().result && m.setup().setupScansRunning() == 0 && !p->rows().empty(); }));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(row(p, "Zeta"));
    EXPECT_TRUE(message(p).isEmpty());
    EXPECT_FALSE(m.setup().setupFound());
    auto* note = qobject_cast<SetupNote*>(block());
    ASSERT_TRUE(note);
    EXPECT_EQ(s(note->text()), "Veskar couldn't spot one pattern across FAKE-WORK. That's fine: just point to the "
                               "folder your work lives in.");
}

}  // namespace

// The keyboard coming into the folder list of a drive with many folders keeps
// the list's box in sight, and the page where it is while the box is in sight:
// it scrolls to the box, never to the middle of the rows the box holds (most of
// them out of sight inside it).
TEST_F(PlacePageTest, TheKeyboardComingIntoALongFolderListKeepsItsBoxInSight) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    QStringList many;
    for (int i = 0; i < 40; ++i) many << QStringLiteral("Project %1/a.txt").arg(i, 2, 10, QChar(u'0'));
    ASSERT_TRUE(makeTree(work.mountPoint(), many));
    AppModel& m = openOn(work);
    m.setup().setupPlace(Place::existing({}));
    SetupWindow w(m);
    auto* page = w.page<PlacePage>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(listed());
    QCoreApplication::processEvents();
    FolderPicker* p = page->picker();
    auto* box = p->findChild<QScrollArea*>("pickerScroll");
    ASSERT_TRUE(box);
    ASSERT_GT(p->list()->height(), 3 * box->height()) << "the rows must run far past their box";
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the page must be longer than its view";
    p->list()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), p->list());
    const QRect at(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(at))
        << "the box at " << at.y() << " to " << at.bottom() << " of " << scroll->viewport()->height();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    // Tab on from the drive's crumb above the list, within the page.
    p->list()->previousInFocusChain()->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), p->list());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
}
