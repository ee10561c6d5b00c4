// The inside page of the folder set-up and the next-project preview beside the
// question pages, over a real model and catalog, clicked and typed at for real
// (offscreen); the whole road on a real ext4 working drive.
#include "Application.h"
#include "VeskarUI/StdText.h"
#include "Harness.h"
#include "SetupWindow.h"
#include "VeskarModel/SetupTree.h"

#include "VeskarUI/Kit/AddButton.h"
#include "VeskarUI/Kit/CapsuleMenu.h"
#include "VeskarUI/Kit/IconButton.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Setup/DownloadsRow.h"
#include "VeskarUI/Setup/FolderSetupView.h"
#include "VeskarUI/Setup/InsideFolderRow.h"
#include "VeskarUI/Setup/InsidePage.h"
#include "VeskarUI/Setup/NextProjectPreview.h"
#include "VeskarUI/Setup/PageProblems.h"
#include "VeskarUI/Setup/PreviewLineRow.h"
#include "VeskarUI/Setup/QuestionsStep.h"
#include "VeskarUI/Setup/SetupWindowView.h"
#include "VeskarUI/Setup/StepsBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Page = AppModel::FolderSetup::Page;
using Chip = InsideEdits::Chip;
using Folder = FolderTemplate::Folder;
using When = Folder::When;
using Role = Folder::Role;

Date june2026() { return Date::fromQDateTime(QDateTime(QDate(2026, 6, 1), QTime(12, 0))); }

// The set-up window on the inside page.
struct Wizard : SetupWindow {
    using SetupWindow::SetupWindow;
    InsidePage* page() const { return questions() ? qobject_cast<InsidePage*>(questions()->page()) : nullptr; }
    InsideFolderRow* row(size_t i) const { return page()->rows().at(i); }
    void type(QWidget* field, const QString& text) {
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, text);
    }
};

QStringList rowNames(InsidePage* page) {
    QStringList out;
    for (InsideFolderRow* r : page->rows()) out << QString(static_cast<qsizetype>(r->shape().path.size()) - 1, u'>') + r->nameField()->text();
    return out;
}

// Whether all of `control` is in sight in the scroll area's view.
bool inSight(QScrollArea* scroll, QWidget* control) {
    const QRect at(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
    return scroll->viewport()->rect().contains(at);
}

class InsidePageTest : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }

    // A new set-up of a working drive (not plugged in) on the inside page,
    // starting from "Simple": Video and Photo inside, downloads into Assets.
    AppModel& onInsidePage() {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "W1", "FAKE-SSD", DriveRole::working);
        }
        AppModel& m = start(&june2026);
        EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
        m.setup().setupPlace(AppModel::FolderSetup::Place::top());
        m.setup().setupGo(Page::inside);
        return m;
    }
    // The same with fourteen plain folders: more than the page shows.
    AppModel& onALongInsidePage() {
        AppModel& m = onInsidePage();
        std::vector<Folder> many;
        for (int i = 0; i < 14; ++i) many.emplace_back(QStringLiteral("Folder %1").arg(i), When::always, Role::plain);
        setDraft(many);
        return m;
    }
    const FolderTemplate& draft() { return model().setup().folderSetup()->draft; }
    void setDraft(std::vector<Folder> inside, std::optional<QString> downloads = std::nullopt) {
        FolderTemplate t = draft();
        t.inside = std::move(inside);
        t.downloads = std::move(downloads);
        model().setup().setupChange(t);
    }
};

TEST_F(InsidePageTest, ChipsAndRowControlsReachTheModelAndTheRowsFollow) {
    AppModel& m = onInsidePage();
    Wizard w(m);
    InsidePage* page = w.page();
    ASSERT_TRUE(page);
    EXPECT_EQ(rowNames(page), QStringList({"Video", "Photo"}));
    ASSERT_TRUE(page->downloadsRow());
    EXPECT_EQ(s(page->downloadsRow()->nameField()->text()), "Assets");
    EXPECT_FALSE(page->chip(Chip::video)->isEnabled());
    EXPECT_FALSE(page->chip(Chip::assets)->isEnabled());

    // Chips: "Audio" by click, "Project files" by Space.
    QTest::mouseClick(page->chip(Chip::audio), Qt::LeftButton);
    page->chip(Chip::projectFiles)->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Space);
    EXPECT_EQ(rowNames(page), QStringList({"Video", "Photo", "Audio", "Project"}));
    EXPECT_EQ(draft().inside[3].when, When::video);
    EXPECT_FALSE(page->chip(Chip::audio)->isEnabled());

    // Row actions: move the project folder up, add a folder inside it, remove Audio.
    QTest::mouseClick(w.row(3)->upButton(), Qt::LeftButton);
    EXPECT_EQ(rowNames(page), QStringList({"Video", "Photo", "Project", "Audio"}));
    w.row(2)->addInsideButton()->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Space);
    EXPECT_EQ(rowNames(page), QStringList({"Video", "Photo", "Project", ">New folder", "Audio"}));
    EXPECT_EQ(draft().inside[2].children.at(0).when, When::video);
    EXPECT_FALSE(w.row(0)->upButton()->isEnabled());
    EXPECT_FALSE(w.row(4)->downButton()->isEnabled());
    QTest::mouseClick(w.row(4)->removeButton(), Qt::LeftButton);
    EXPECT_EQ(rowNames(page), QStringList({"Video", "Photo", "Project", ">New folder"}));
    ASSERT_TRUE(w.row(3)->holdsMenu());

    // Holds menus, by click and by keyboard.
    chooseInMenu(w.row(3)->holdsMenu(), "Card audio goes here", false);
    EXPECT_EQ(draft().inside[2].children.at(0).role, Role::audio);
    EXPECT_FALSE(w.row(2)->holdsMenu()) << "no menu over a plain folder with a receiving one inside";
    chooseInMenu(w.row(1)->holdsMenu(), "Empty", true);
    EXPECT_EQ(draft().inside[1].role, Role::plain);
    EXPECT_TRUE(page->chip(Chip::photo)->isEnabled());

    // The camera-folder switch and the word after the camera name.
    InsideFolderRow* video = w.row(0);
    ASSERT_TRUE(video->cameraSwitch());
    EXPECT_EQ(s(video->cameraSwitch()->text()), "A folder for each camera, named");
    video->cameraWord()->setFocus(Qt::OtherFocusReason);
    video->cameraWord()->selectAll();
    QTest::keyClicks(video->cameraWord(), "Clips");
    EXPECT_EQ(draft().inside[0].cameraWord, std::optional<QString>("Clips"));
    EXPECT_EQ(w.row(0), video) << "typing the word keeps the row";
    QTest::mouseClick(video->cameraSwitch(), Qt::LeftButton, {}, QPoint(6, video->cameraSwitch()->height() / 2));
    EXPECT_EQ(draft().inside[0].role, Role::footage);
    EXPECT_EQ(s(w.row(0)->cameraSwitch()->text()), "A folder for each camera");
    EXPECT_FALSE(w.row(0)->cameraWord());
    EXPECT_EQ(draft().inside[0].cameraWord, std::optional<QString>("Clips"));

    // The downloads row: its menu makes it an ordinary folder, "Assets" brings it back.
    chooseInMenu(page->downloadsRow()->holdsMenu(), "Card photos go here", false);
    EXPECT_FALSE(page->downloadsRow());
    EXPECT_EQ(rowNames(page), QStringList({"Video", "Photo", "Project", ">New folder", "Assets"}));
    ASSERT_TRUE(page->downloadsNote());
    EXPECT_EQ(s(page->downloadsNote()->text()), "No folder marked \u201CDownloads go here\u201D: Sort downloads puts them "
                                                "in a folder called \u201CAssets\u201D in the project.");
    QTest::mouseClick(page->chip(Chip::assets), Qt::LeftButton);
    ASSERT_TRUE(page->downloadsRow());
    EXPECT_EQ(s(page->downloadsRow()->nameField()->text()), "Assets 2");
    EXPECT_FALSE(page->downloadsNote());
    QTest::mouseClick(page->downloadsRow()->removeButton(), Qt::LeftButton);
    EXPECT_EQ(draft().downloads, std::optional<QString>(""));
}

TEST_F(InsidePageTest, TheNameBeingTypedKeepsFocusAndCursorWhileTheModelRepublishes) {
    AppModel& m = onInsidePage();
    Wizard w(m);
    InsideFolderRow* photo = w.row(1);
    NameField* field = photo->nameField();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    for (QChar c : QStringLiteral("Stills")) {
        QTest::keyClick(field, c.toLatin1());
        // Anything else republishing the set-up (a scan's progress) changes nothing here.
        m.standInChanged(AppModel::Field::folderSetup);
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
    EXPECT_EQ(w.row(1), photo);
    EXPECT_EQ(s(draft().inside[1].name), "Stills");
    EXPECT_EQ(draft().inside[1].when, When::photo);
    // The cursor stays where it is typed at: a letter in the middle lands there.
    w.key(Qt::Key_Left);
    w.key(Qt::Key_Left);
    QTest::keyClick(field, 'x');
    EXPECT_EQ(s(draft().inside[1].name), "Stilxls");
    EXPECT_EQ(field->cursorPosition(), 5);

    // Tab goes through the row's controls in order, then on to the next row.
    w.row(0)->nameField()->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> expected{w.row(0)->holdsMenu(), w.row(0)->cameraSwitch(), w.row(0)->cameraWord(),
                                   w.row(0)->addInsideButton(), w.row(0)->downButton(), w.row(0)->removeButton(),
                                   w.row(1)->nameField()};
    for (QWidget* next : expected) {
        w.key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << s(next->accessibleName());
    }
    for (QWidget* control : w.row(0)->focusChain()) EXPECT_FALSE(control->accessibleName().isEmpty());
}

TEST_F(InsidePageTest, DownloadsFieldEmptiedAndLeftKeepsTheFolder) {
    AppModel& m = onInsidePage();
    setDraft(draft().inside, QString("Deliverables"));
    Wizard w(m);
    NameField* field = w.page()->downloadsRow()->nameField();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    w.key(Qt::Key_Backspace);
    EXPECT_EQ(s(field->text()), "") << "the field may be empty while typing";
    EXPECT_EQ(draft().downloads, std::optional<QString>("Deliverables"));
    ASSERT_TRUE(w.page()->downloadsRow());
    m.standInChanged(AppModel::Field::folderSetup);
    EXPECT_EQ(s(field->text()), "");
    // Left empty: the stored name shows again, and nothing was lost.
    w.key(Qt::Key_Tab);
    EXPECT_EQ(s(field->text()), "Deliverables");
    EXPECT_EQ(draft().downloads, std::optional<QString>("Deliverables"));
    // Typed over: the new name is the downloads folder.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClicks(field, "Handoff");
    EXPECT_EQ(draft().downloads, std::optional<QString>("Handoff"));
}

TEST_F(InsidePageTest, EditsMadeBeforeThePageRedrawsAreNotLost) {
    AppModel& m = onInsidePage();
    Wizard w(m);
    InsidePage* page = w.page();
    InsideFolderRow* video = w.row(0);
    InsideFolderRow* photo = w.row(1);
    {
        // The page hears nothing: every row is still the one drawn before the edits.
        const QSignalBlocker quiet(&m);
        QTest::mouseClick(page->chip(Chip::audio), Qt::LeftButton);
        w.type(photo->nameField(), "s");
        QTest::mouseClick(video->downButton(), Qt::LeftButton);
    }
    m.standInChanged(AppModel::Field::folderSetup);
    EXPECT_EQ(rowNames(page), QStringList({"Photos", "Video", "Audio"}));

    const FolderTemplate before = [&] {
        const QSignalBlocker quiet(&m);
        // Remove the last folder, then type into its row, drawn before the removal.
        InsideFolderRow* audio = w.row(2);
        QTest::mouseClick(audio->removeButton(), Qt::LeftButton);
        const FolderTemplate afterRemove = draft();
        w.type(audio->nameField(), "x");
        QTest::mouseClick(audio->addInsideButton(), Qt::LeftButton);
        return afterRemove;
    }();
    EXPECT_EQ(draft(), before) << "an edit on a folder that is gone changes nothing";
    EXPECT_EQ(draft().inside.size(), 2u);
}

TEST_F(InsidePageTest, NotesAndProblemsFollowTheDraft) {
    AppModel& m = onInsidePage();
    Wizard w(m);
    InsidePage* page = w.page();
    const Folder video("Video", When::video, Role::cameras), photo("Photo", When::photo, Role::photos, {}, "RAWs"),
        audio("Audio", When::audio, Role::audio);
    struct Case {
        std::vector<Folder> inside;
        std::optional<SetupNote::Tone> tone;
        QString note;
    };
    const Case cases[] = {
        {{video, photo}, SetupNote::Tone::grey, "No folder for audio: it goes straight into the project folder."},
        {{video, audio}, SetupNote::Tone::amber,
         "No folder for photos: they go straight into the project folder. To keep them in a folder, set one to "
         "\u201CCard photos go here\u201D."},
        {{photo, audio}, SetupNote::Tone::amber,
         "No folder for video clips: they go straight into the project folder. To keep them in a folder, set one to "
         "\u201CCard video goes here\u201D."},
        {{audio}, SetupNote::Tone::amber,
         "No folder for video clips or photos: they go straight into the project folder. To keep them in a folder, "
         "set one folder to \u201CCard photos go here\u201D and one to \u201CCard video goes here\u201D."},
        {{video, photo, audio}, std::nullopt, ""},
        {{Folder("Exports", When::always, Role::plain)}, std::nullopt, ""},
        {{}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        setDraft(c.inside);
        EXPECT_EQ(page->mediaNote() ? std::optional(page->mediaNote()->tone()) : std::nullopt, c.tone) << s(c.note);
        if (c.tone) {
            EXPECT_EQ(s(page->mediaNote()->text()), s(c.note));
        }
    }
    // Nothing inside: the empty line, the problem, and Continue held back.
    EXPECT_TRUE(page->emptyLine()->isVisible());
    EXPECT_EQ(page->problems()->problems(), QStringList({"Pick a folder for the video or the photos."}));
    EXPECT_FALSE(w.questions()->nextButton()->isEnabled());
    EXPECT_TRUE(page->downloadsRow()) << "the downloads row stays";

    // Two video folders: listed, the Video chip off, Continue off until one changes.
    setDraft({video, Folder("Clips", When::video, Role::footage)});
    EXPECT_FALSE(page->emptyLine()->isVisible());
    EXPECT_TRUE(page->problems()->problems().contains("Only one folder can hold the video."));
    EXPECT_FALSE(page->chip(Chip::video)->isEnabled());
    EXPECT_FALSE(w.questions()->nextButton()->isEnabled());
    chooseInMenu(w.row(1)->holdsMenu(), "Card photos go here", false);
    EXPECT_TRUE(page->problems()->problems().isEmpty());
    EXPECT_TRUE(w.questions()->nextButton()->isEnabled());

    // A downloads name with "/" blocks too.
    w.type(page->downloadsRow()->nameField(), "/x");
    EXPECT_TRUE(page->problems()->problems().contains("\u201CAssets/x\u201D: can't contain / or :"));
    EXPECT_FALSE(w.questions()->nextButton()->isEnabled());
}

}  // namespace

// With more folders than the page shows, the keyboard coming into the page
// from the bottom bar (Shift+Tab from Back) or from the page's own step (Tab),
// and going on down it by Tab, scrolls to the control it lands on; a click, on
// a control already in sight, never moves the page under the pointer.
TEST_F(InsidePageTest, TheKeyboardComingIntoALongPageScrollsToWhereItLands) {
    AppModel& m = onALongInsidePage();
    Wizard w(m);
    auto* scroll = w.page()->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page must be longer than its view";
    const auto inView = [&](QWidget* control) { return inSight(scroll, control); };

    auto* back = w.questions()->findChild<SetupButton*>("back");
    ASSERT_TRUE(back);
    back->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.page()->chip(Chip::emptyFolder));
    EXPECT_TRUE(inView(w.page()->chip(Chip::emptyFolder))) << "scrolled to " << bar->value();

    bar->setValue(bar->maximum());
    w.questions()->findChild<StepsBar*>()->findChild<QWidget*>("step4")->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.row(0)->nameField());
    EXPECT_TRUE(inView(w.row(0)->nameField())) << "scrolled to " << bar->value();
    // On down the page by Tab, every control it passes is in sight.
    for (int i = 0; i < 200 && QApplication::focusWidget() != w.page()->chip(Chip::emptyFolder); ++i) {
        w.key(Qt::Key_Tab);
        ASSERT_TRUE(w.page()->isAncestorOf(QApplication::focusWidget()));
        EXPECT_TRUE(inView(QApplication::focusWidget())) << s(QApplication::focusWidget()->accessibleName());
    }

    // The bottom of the page by the scroll bar, then a click on the lowest
    // control in sight: the page stays where it is.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    AddButton* lowest = w.page()->chip(Chip::emptyFolder);
    ASSERT_TRUE(inView(lowest));
    back->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(w.page()->chip(Chip::audio), Qt::LeftButton);
    EXPECT_EQ(bar->value(), bar->maximum());
}
// Folders added from the keyboard push the chips down the page: the chip the
// keyboard is on stays in sight, pressed again and again; added by clicks, the
// page stays where the pointer left it.
TEST_F(InsidePageTest, AChipPressedFromTheKeyboardStaysInSightAsFoldersAreAdded) {
    AppModel& m = onALongInsidePage();
    Wizard w(m);
    auto* scroll = w.page()->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const auto inView = [&](QWidget* control) { return inSight(scroll, control); };
    w.questions()->findChild<SetupButton*>("back")->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    AddButton* chip = w.page()->chip(Chip::emptyFolder);
    ASSERT_EQ(QApplication::focusWidget(), chip);
    for (int i = 0; i < 4; ++i) {
        w.key(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inView(chip); })) << "out of sight after " << i + 1;
    }
    EXPECT_EQ(draft().inside.size(), 18u);

    // By the mouse: the page is left where it is.
    QScrollBar* bar = scroll->verticalScrollBar();
    AddButton* projectFiles = w.page()->chip(Chip::projectFiles);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const int at = bar->value();
    QTest::mouseClick(projectFiles, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(draft().inside.size(), 19u);
    EXPECT_EQ(bar->value(), at);
}
