// The grouping page with its level editor and the name page over a real
// model and catalog, clicked and typed at for real (offscreen); the whole way
// from the place page to the saved layout on a real ext4 working drive.
#include "SetupWindowHarness.h"
#include "ShownWithin.h"
#include "WheelOver.h"
#include "VeskarUI/StdText.h"
#include "VeskarModel/SetupTree.h"

#include "VeskarUI/Kit/AddButton.h"
#include "VeskarUI/Kit/BuilderRow.h"
#include "VeskarUI/Kit/ChoiceCard.h"
#include "VeskarUI/Kit/IconButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Hint.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Kit/SmallButton.h"
#include "VeskarUI/Setup/DoneStep.h"
#include "VeskarUI/Setup/FolderPicker.h"
#include "VeskarUI/Setup/GroupingPage.h"
#include "VeskarUI/Setup/LevelEditor.h"
#include "VeskarUI/Setup/NamePage.h"
#include "VeskarUI/Setup/PageProblems.h"
#include "VeskarUI/Setup/PickerRow.h"
#include "VeskarUI/Setup/PlacePage.h"
#include "VeskarUI/Setup/ReviewPage.h"
#include "VeskarUI/Setup/Segments.h"
#include "VeskarUI/Setup/WordChip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

using Page = AppModel::FolderSetup::Page;
using Place = AppModel::FolderSetup::Place;
using Level = FolderTemplate::Level;
using Levels = std::vector<Level>;

class WizardPages : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }
    // A model with a working drive that is not plugged in, a new set-up open on it.
    AppModel& openOnDrive() {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "W1", "FAKE-SSD", DriveRole::working);
        }
        AppModel& m = start(&june2026);
        EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
        return m;
    }
    const AppModel::FolderSetup& setup() { return *model().setup().folderSetup(); }
    static SetupNote* note(QWidget* page, const char* name) {
        auto* n = page->findChild<SetupNote*>(name);
        return n && n->isVisibleTo(page) ? n : nullptr;
    }
};

TEST_F(WizardPages, ReadyCardsCustomWinsAndTheNotesFollowThePlace) {
    AppModel& m = openOnDrive();
    m.setup().setupPlace(Place::top());
    m.setup().setupGo(Page::grouping);
    SetupWindow w(m);
    auto* page = w.page<GroupingPage>();
    ASSERT_TRUE(page);
    const auto& cards = page->readyCards();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(s(cards[3]->text()), "No grouping");

    struct Case {
        int card;  // -1: Custom
        Levels grouping;
        bool custom;
        QString top;   // the top note, empty: none
    };
    const Case cases[] = {
        {2, {Level::year()}, false, ""},
        {3, {}, false, "Each new project gets a folder straight on the top of FAKE-SSD. Veskar makes nothing else there."},
        {0, {Level::client()}, false,
         "Each new client gets a folder straight on the top of FAKE-SSD. Veskar makes nothing else there."},
        // Custom keeps the levels, and no ready card is chosen though they are equal.
        {-1, {Level::client()}, true,
         "Each new client gets a folder straight on the top of FAKE-SSD. Veskar makes nothing else there."},
        {1, {Level::year(), Level::client()}, false, ""},
    };
    for (const Case& c : cases) {
        click(c.card < 0 ? page->customCard() : cards[static_cast<size_t>(c.card)], Qt::LeftButton);
        EXPECT_EQ(setup().grouping, c.grouping);
        EXPECT_EQ(setup().customGrouping, c.custom);
        for (size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(cards[i]->on(), static_cast<int>(i) == c.card) << i;
            EXPECT_FALSE(cards[i]->badge()) << "nothing was matched";
        }
        EXPECT_EQ(page->customCard()->on(), c.custom);
        EXPECT_EQ(page->editor()->isVisible(), c.custom);
        SetupNote* top = note(page, "topNote");
        EXPECT_EQ(s(top ? top->text() : QString()), s(c.top));
    }
    // By year, then client on the top of the drive: the year note names the drive.
    SetupNote* year = note(page, "yearNote");
    ASSERT_TRUE(year);
    EXPECT_EQ(s(year->text()), "Each new year, Veskar makes the year folder on FAKE-SSD for you.");
    // In a new folder: the place reads as that folder, the year note names it, no top note.
    m.setup().setupPlace(Place::newFolder("Jobs"));
    EXPECT_EQ(s(page->findChild<SetupHeading*>()->title()), "How should projects be grouped inside Jobs?");
    EXPECT_EQ(s(note(page, "yearNote")->text()), "Each new year, Veskar makes the year folder inside Jobs for you.");
    EXPECT_FALSE(note(page, "topNote"));
}

TEST_F(WizardPages, TheClientWordChipsAndTheOtherField) {
    AppModel& m = openOnDrive();
    m.setup().setupPlace(Place::top());
    m.setup().setupGo(Page::grouping);
    SetupWindow w(m);
    auto* page = w.page<GroupingPage>();
    ASSERT_TRUE(page);
    const auto& chips = page->wordChips();
    ASSERT_EQ(chips.size(), 5u);
    QLineEdit* other = page->otherField();
    const auto on = [&]() {
        QStringList names;
        for (WordChip* c : chips) {
            if (c->isChecked()) names << c->text();
        }
        return names;
    };
    auto* line = page->findChild<QLabel*>("clientWordLine");
    EXPECT_EQ(on(), QStringList{"Client"});
    EXPECT_FALSE(other->isVisible());

    click(chips[1], Qt::LeftButton);
    EXPECT_EQ(setup().draft.clientLabel, QString("Couple"));
    EXPECT_EQ(on(), QStringList{"Couple"});
    EXPECT_EQ(s(line->text()), "New project asks for the couple's name each time, and makes their folder if it's new.");
    EXPECT_EQ(s(page->customCard()->findChild<QLabel*>("cardDetail")->text()),
              "Add, remove and reorder levels, like a named \u201CEdits\u201D folder above every couple.");

    // "Other" with nothing typed proposes "Artist"; emptying the field goes back to "Client".
    click(chips[4], Qt::LeftButton);
    EXPECT_EQ(setup().draft.clientLabel, QString("Artist"));
    EXPECT_EQ(on(), QStringList{"Other"});
    ASSERT_TRUE(other->isVisible());
    EXPECT_EQ(s(other->text()), "Artist");
    // The field beside the chips keeps the box within the page's column.
    QCoreApplication::processEvents();
    auto* column = page->findChild<QWidget*>("groupingColumn");
    QWidget* viewport = column->parentWidget();
    EXPECT_LE(column->minimumSizeHint().width(), viewport->width()) << "the page is widened past its column";
    EXPECT_LE(other->mapTo(viewport, QPoint(other->width(), 0)).x(), viewport->width()) << "the field is cut off";
    other->setFocus();
    other->selectAll();
    w.key(Qt::Key_Backspace);
    EXPECT_FALSE(setup().draft.clientLabel);
    EXPECT_EQ(on(), QStringList{"Client"});
    EXPECT_FALSE(other->isVisible());

    // A typed word is kept for "Other"; spaces around it are not stored.
    click(chips[4], Qt::LeftButton);
    other->setFocus();
    other->selectAll();
    w.type("Band ");
    EXPECT_EQ(setup().draft.clientLabel, QString("Band"));
    EXPECT_EQ(s(other->text()), "Band ") << "the field keeps what is typed";
    EXPECT_EQ(QApplication::focusWidget(), other);
    click(chips[2], Qt::LeftButton);
    EXPECT_EQ(setup().draft.clientLabel, QString("Brand"));
    click(chips[4], Qt::LeftButton);
    EXPECT_EQ(setup().draft.clientLabel, QString("Band"));

    // "Client" typed is stored as the word; the chip stores none.
    other->setFocus();
    other->selectAll();
    w.type("Client");
    EXPECT_EQ(setup().draft.clientLabel, QString("Client"));
    EXPECT_EQ(on(), QStringList{"Client"});
    EXPECT_FALSE(other->isVisible());
    click(chips[0], Qt::LeftButton);
    EXPECT_FALSE(setup().draft.clientLabel);

    // No client level: no box.
    click(page->readyCards()[2], Qt::LeftButton);
    EXPECT_FALSE(page->findChild<QWidget*>("clientWordBox")->isVisible());
}

TEST_F(WizardPages, LevelEditorHandsEachEditToTheModel) {
    AppModel& m = openOnDrive();
    m.setup().setupPlace(Place::newFolder("Jobs"));
    m.setup().setupGo(Page::grouping);
    m.setup().setupGrouping({}, true);
    SetupWindow w(m);
    auto* page = w.page<GroupingPage>();
    ASSERT_TRUE(page);
    LevelEditor* editor = page->editor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(s(editor->findChild<QLabel*>("editorPlace")->text()), "Jobs");
    EXPECT_TRUE(editor->findChild<QLabel*>("noLevels")->isVisible());
    const auto action = [&](size_t row, const char* name) { return editor->rows()[row]->findChild<IconButton*>(name); };

    struct Step {
        std::function<void()> click;
        Levels want;
        bool client, year;  // the add buttons enabled after
    };
    const Step steps[] = {
        {[&] { click(editor->addClient(), Qt::LeftButton); }, {Level::client()}, false, true},
        {[&] { click(editor->addYear(), Qt::LeftButton); }, {Level::year(), Level::client()}, false, false},
        {[&] { click(editor->addNamed(), Qt::LeftButton); },
         {Level::year(), Level::client(), Level::fixed("Edits")}, false, false},
        {[&] { click(editor->addNamed(), Qt::LeftButton); },
         {Level::year(), Level::client(), Level::fixed("Edits"), Level::fixed("Edits")}, false, false},
        {[&] { click(action(2, "moveUp"), Qt::LeftButton); },
         {Level::year(), Level::fixed("Edits"), Level::client(), Level::fixed("Edits")}, false, false},
        {[&] { click(action(0, "remove"), Qt::LeftButton); },
         {Level::fixed("Edits"), Level::client(), Level::fixed("Edits")}, false, true},
        {[&] { click(action(1, "moveDown"), Qt::LeftButton); },
         {Level::fixed("Edits"), Level::fixed("Edits"), Level::client()}, false, true},
        {[&] { click(action(2, "remove"), Qt::LeftButton); },
         {Level::fixed("Edits"), Level::fixed("Edits")}, true, true},
        // The year goes in at the end while there is no client.
        {[&] { click(editor->addYear(), Qt::LeftButton); },
         {Level::fixed("Edits"), Level::fixed("Edits"), Level::year()}, true, false},
    };
    for (const Step& step : steps) {
        step.click();
        EXPECT_EQ(setup().grouping, step.want);
        EXPECT_TRUE(setup().customGrouping);
        ASSERT_EQ(editor->rows().size(), step.want.size());
        EXPECT_EQ(editor->addClient()->isEnabled(), step.client);
        EXPECT_EQ(editor->addYear()->isEnabled(), step.year);
        // No move past the ends.
        EXPECT_FALSE(action(0, "moveUp")->isEnabled());
        EXPECT_FALSE(action(editor->rows().size() - 1, "moveDown")->isEnabled());
        if (editor->rows().size() > 1) {
            EXPECT_TRUE(action(0, "moveDown")->isEnabled());
        }
    }

    // A name edited in place: each key reaches the model and the field keeps the focus.
    NameField* name = editor->rows()[1]->findChild<NameField*>();
    ASSERT_TRUE(name);
    name->setFocus();
    name->selectAll();
    w.type("Cuts");
    EXPECT_EQ(setup().grouping, (Levels{Level::fixed("Edits"), Level::fixed("Cuts"), Level::year()}));
    EXPECT_EQ(QApplication::focusWidget(), name);
    // An empty name is a problem that blocks Continue.
    name->selectAll();
    w.key(Qt::Key_Backspace);
    EXPECT_FALSE(m.setup().setupProblems(Page::grouping).isEmpty());
    EXPECT_EQ(page->findChild<PageProblems*>()->problems(), m.setup().setupProblems(Page::grouping));
    EXPECT_FALSE(w.questions()->nextButton()->isEnabled());

    // The client button carries the client word; removing every level shows the no-levels line.
    FolderTemplate t = setup().draft;
    t.clientLabel = QString("Couple");
    m.setup().setupChange(t);
    EXPECT_EQ(s(editor->addClient()->text()), "+ Couple");
    while (!editor->rows().empty()) click(action(0, "remove"), Qt::LeftButton);
    EXPECT_TRUE(setup().grouping.empty());
    EXPECT_TRUE(editor->findChild<QLabel*>("noLevels")->isVisible());
    EXPECT_TRUE(editor->addClient()->isEnabled());
    EXPECT_TRUE(editor->addYear()->isEnabled());
    EXPECT_TRUE(editor->addNamed()->isEnabled());
    EXPECT_TRUE(w.questions()->nextButton()->isEnabled());
}

// A custom grouping under a place folder named as long as a folder name may
// be, with no space to break it at: the level editor's rows and the year note
// stay within the page, the name cut with "…" in the editor and wrapped in
// the note, never widening the page past the edge where the preview starts.
TEST_F(WizardPages, TheLevelEditorAndNotesKeepALongPlaceWithinThePage) {
    AppModel& m = openOnDrive();
    const QString longName = QString("Weddings").repeated(25);
    m.setup().setupPlace(Place::newFolder(longName));
    m.setup().setupGo(Page::grouping);
    m.setup().setupGrouping({Level::year(), Level::fixed("Edits")}, true);
    SetupWindow w(m);
    auto* page = w.page<GroupingPage>();
    ASSERT_TRUE(page);
    QCoreApplication::processEvents();
    auto* column = page->findChild<QWidget*>("groupingColumn");
    QWidget* viewport = column->parentWidget();
    EXPECT_LE(column->minimumSizeHint().width(), viewport->width()) << "the page is widened past its column";
    LevelEditor* editor = page->editor();
    ASSERT_TRUE(editor->isVisible());
    const QRect seen(QPoint(0, 0), viewport->size());
    for (QWidget* shown : editor->findChildren<QWidget*>()) {
        if (!shown->isVisibleTo(editor) || !(qobject_cast<QLabel*>(shown) || qobject_cast<QAbstractButton*>(shown)))
            continue;
        const QRect at(shown->mapTo(viewport, QPoint(0, 0)), shown->size());
        EXPECT_LE(at.right(), seen.right()) << "runs out of the page: " << s(shown->objectName());
    }
    auto* place = editor->findChild<QLabel*>("editorPlace");
    ASSERT_TRUE(place);
    // Within the page as it scrolls: as wide as its column, however high.
    EXPECT_LE(column->width(), viewport->width());
    EXPECT_TRUE(shownWithin(place, column));
    EXPECT_EQ(place->text(), longName) << "the whole name stays the label's, for the reader and its tip";
    EXPECT_EQ(place->toolTip(), Look::plainTip(longName)) << "the cut name is given whole, drawn yet or not";
    for (Hint* hint : editor->findChildren<Hint*>())
        EXPECT_GE(hint->width(), hint->sizeHint().width()) << "a hint gives way to the name: " << s(hint->text());
    auto* note = page->findChild<SetupNote*>("yearNote");
    ASSERT_TRUE(note && note->text().contains(longName));
    EXPECT_TRUE(shownWithin(note->findChild<QLabel*>("setupNoteText"), column));
}

// Moved or removed from the keyboard, a level keeps the keyboard with it: the
// moved level's row (the same move, else the other), the row now in a removed
// level's place, and once no level is left the first add button.
TEST_F(WizardPages, LevelEditorKeepsTheKeyboardOnTheLevelItMoves) {
    AppModel& m = openOnDrive();
    m.setup().setupPlace(Place::newFolder("Jobs"));
    m.setup().setupGo(Page::grouping);
    m.setup().setupGrouping({Level::year(), Level::client(), Level::fixed("Edits")}, true);
    SetupWindow w(m);
    auto* page = w.page<GroupingPage>();
    ASSERT_TRUE(page);
    LevelEditor* editor = page->editor();
    const auto action = [&](size_t row, const char* name) { return editor->rows()[row]->findChild<IconButton*>(name); };
    struct Step {
        size_t row;
        const char* press;
        Levels want;
        size_t focusRow;
        const char* focused;
    };
    const Step steps[] = {
        {0, "moveDown", {Level::client(), Level::year(), Level::fixed("Edits")}, 1, "moveDown"},
        {1, "moveDown", {Level::client(), Level::fixed("Edits"), Level::year()}, 2, "moveUp"},
        {2, "moveUp", {Level::client(), Level::year(), Level::fixed("Edits")}, 1, "moveUp"},
        {2, "remove", {Level::client(), Level::year()}, 1, "remove"},
        {0, "remove", {Level::year()}, 0, "remove"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.press);
        action(step.row, step.press)->setFocus(Qt::TabFocusReason);
        w.key(Qt::Key_Space);
        ASSERT_EQ(setup().grouping, step.want);
        ASSERT_EQ(editor->rows().size(), step.want.size());
        EXPECT_EQ(QApplication::focusWidget(), action(step.focusRow, step.focused));
    }
    action(0, "remove")->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Space);
    ASSERT_TRUE(setup().grouping.empty());
    EXPECT_EQ(QApplication::focusWidget(), editor->addClient());
}

TEST_F(WizardPages, NamePageStoresAbsentNeverFalseAndEnablesByTheRules) {
    AppModel& m = openOnDrive();
    m.setup().setupPlace(Place::top());
    FolderTemplate start = setup().draft;
    start.date = NewShoot::DateStyle::iso;
    m.setup().setupChange(start);
    m.setup().setupGo(Page::name);
    SetupWindow w(m);
    auto* page = w.page<NamePage>();
    ASSERT_TRUE(page);
    const auto previewText = [&]() {
        QString text;
        for (QLabel* l : page->preview()->findChildren<QLabel*>()) {
            if (!l->text().isEmpty() && l->isVisibleTo(page)) text += l->text() + u'|';
        }
        return text;
    };
    EXPECT_EQ(s(previewText()), "2026-06-01\u00A0|Project name|");

    struct Step {
        std::function<void()> click;
        std::optional<bool> withoutDate, nameFirst;
        std::optional<QString> separator;
        bool shootName;
        QString preview;
        bool dateEnabled, nameEnabled, bothIn;
    };
    const Step steps[] = {
        {[&] { click(page->order()->segment(1), Qt::LeftButton); }, std::nullopt, true, std::nullopt, true,
         "Project name|\u00A02026-06-01|", true, true, true},
        {[&] { click(page->between()->segment(1), Qt::LeftButton); }, std::nullopt, true, QString(" - "),
         true, "Project name|\u00A0-\u00A02026-06-01|", true, true, true},
        {[&] { click(page->order()->segment(0), Qt::LeftButton); }, std::nullopt, std::nullopt,
         QString(" - "), true, "2026-06-01\u00A0-\u00A0|Project name|", true, true, true},
        {[&] { click(page->between()->segment(0), Qt::LeftButton); }, std::nullopt, std::nullopt,
         std::nullopt, true, "2026-06-01\u00A0|Project name|", true, true, true},
        // The date out: the name alone, which cannot be switched off.
        {[&] { click(page->dateBox(), Qt::LeftButton); }, true, std::nullopt, std::nullopt, true,
         "Project name|", true, false, false},
        {[&] { click(page->dateBox(), Qt::LeftButton); }, std::nullopt, std::nullopt, std::nullopt, true,
         "2026-06-01\u00A0|Project name|", true, true, true},
        // The name out: the date alone.
        {[&] { click(page->nameBox(), Qt::LeftButton); }, std::nullopt, std::nullopt, std::nullopt, false,
         "2026-06-01|", false, true, false},
    };
    for (const Step& step : steps) {
        step.click();
        const FolderTemplate& t = setup().draft;
        EXPECT_EQ(t.withoutDate, step.withoutDate);
        EXPECT_EQ(t.nameFirst, step.nameFirst);
        EXPECT_EQ(t.separator, step.separator);
        EXPECT_EQ(t.shootName, step.shootName);
        EXPECT_EQ(s(previewText()), s(step.preview));
        EXPECT_EQ(page->dateBox()->isEnabled(), step.dateEnabled);
        EXPECT_EQ(page->nameBox()->isEnabled(), step.nameEnabled);
        EXPECT_EQ(page->order()->isEnabled(), step.bothIn);
        EXPECT_EQ(page->between()->isEnabled(), step.bothIn);
        EXPECT_EQ(page->styleMenu()->isEnabled(), !step.withoutDate.has_value());
        EXPECT_EQ(note(page, "withoutDateNote") != nullptr, step.withoutDate.has_value());
    }
    // The style menu writes the chosen style (keyboard: Down on the closed menu).
    page->nameBox()->click();
    page->styleMenu()->setFocus();
    w.key(Qt::Key_Down);
    EXPECT_EQ(setup().draft.date, NewShoot::DateStyle::compact);
    // The wheel passing over it changes nothing.
    wheelOver(page->styleMenu(), 1);
    EXPECT_EQ(setup().draft.date, NewShoot::DateStyle::compact);

    // Neither piece (as a learned layout may be): both boxes on offer, the problem blocks Continue.
    FolderTemplate neither = setup().draft;
    neither.withoutDate = true;
    neither.shootName = false;
    m.setup().setupChange(neither);
    EXPECT_EQ(s(previewText()), "Pick at least one|");
    EXPECT_TRUE(page->dateBox()->isEnabled());
    EXPECT_TRUE(page->nameBox()->isEnabled());
    EXPECT_EQ(page->findChild<PageProblems*>()->problems(),
              QStringList{"The project folder needs a date, a project name, or both."});
    EXPECT_FALSE(w.questions()->nextButton()->isEnabled());
}

// Every path below a folder, with its size for files.
QStringList everything(const QString& root) {
    QStringList all;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo i(it.next());
        all << i.filePath().mid(root.size()) + (i.isFile() ? " " + QString::number(i.size()) : QString());
    }
    all.sort();
    return all;
}

// From an empty set-up to a saved layout that matches the drive's own projects,
// by clicks and keys alone, without a write to the drive.
TEST_F(WizardPages, MatchingARealDrivesFoldersIsSavedWithoutAWrite) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ASSERT_TRUE(makeTree(work.mountPoint(), {"Clients/Acme/2026-05-01 Launch/clip.MOV",
                                             "Clients/Acme/2026-04-12 Teaser/clip.MOV",
                                             "Clients/Brandt/2026-03-03 Portraits/a.JPG", "DCIM/100CANON/IMG_0001.JPG",
                                             "Misc stuff/notes.txt"}));
    DriveRecord d;
    {
        Catalog c(space.catalogPath());
        d = catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    const QStringList before = everything(work.mountPoint());
    AppModel& m = start(&june2026);
    EXPECT_TRUE(openSetup(m, d, false));
    SetupWindow w(m);
    ASSERT_TRUE(runUntil([&] { return setup().folders && m.setup().setupScansRunning() == 0; }));
    auto* place = w.page<PlacePage>();
    ASSERT_TRUE(place);

    // The preset's "Clients" is on the drive, so the set-up starts with it as the place.
    EXPECT_EQ(setup().place, Place::existing({"Clients"}));
    click(place->topCard(), Qt::LeftButton);
    ASSERT_FALSE(place->picker()->isVisible());
    // Space on the card, then the list: another folder first, then "Clients".
    place->existingCard()->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Space);
    ASSERT_TRUE(place->picker()->isVisible());
    w.key(Qt::Key_Tab);
    for (int i = 0; i < 12 && QApplication::focusWidget() != place->picker()->list(); ++i) w.key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), place->picker()->list());
    FolderPicker* picker = place->picker();
    const auto ringTo = [&](const QString& name) {
        w.key(Qt::Key_Home);
        for (int i = 0; i < 6 && picker->rows()[static_cast<size_t>(picker->ringed())]->entry().name != name; ++i)
            w.key(Qt::Key_Down);
    };
    ringTo("Misc stuff");
    w.key(Qt::Key_Space);
    EXPECT_EQ(setup().place, Place::existing({"Misc stuff"}));
    ringTo("Clients");
    w.key(Qt::Key_Space);
    EXPECT_EQ(setup().place, Place::existing({"Clients"}));
    click(w.questions()->nextButton(), Qt::LeftButton);

    // The look at Clients lands off the model's thread; "Match this".
    auto* grouping = w.page<GroupingPage>();
    ASSERT_TRUE(grouping);
    ASSERT_TRUE(runUntil([&] { return setup().look.has_value(); }));
    QCoreApplication::processEvents();
    SetupNote* summary = note(grouping, "summaryNote");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->tone(), SetupNote::Tone::blue);
    auto* match = summary->findChild<SmallButton*>("matchThis");
    ASSERT_TRUE(match);
    click(match, Qt::LeftButton);
    EXPECT_TRUE(setup().matched);
    summary = note(grouping, "summaryNote");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->tone(), SetupNote::Tone::green);
    EXPECT_EQ(grouping->readyCards()[0]->badge().value_or(""), "matches Clients");
    EXPECT_FALSE(summary->findChild<SmallButton*>("matchThis"));
    // Own way, then back by the link.
    click(summary->findChild<SmallButton*>("ownWay"), Qt::LeftButton);
    EXPECT_FALSE(setup().matched);
    EXPECT_FALSE(grouping->readyCards()[0]->badge());
    summary = note(grouping, "summaryNote");
    ASSERT_TRUE(summary);
    EXPECT_EQ(s(summary->text()), "Set up your own way. What's already in Clients stays as it is.");
    click(summary->findChild<LinkButton*>("matchInstead"), Qt::LeftButton);
    EXPECT_TRUE(setup().matched);
    EXPECT_FALSE(note(grouping, "yearNote"));
    EXPECT_FALSE(note(grouping, "topNote"));
    w.window.setFocus();
    w.key(Qt::Key_Return);

    auto* name = w.page<NamePage>();
    ASSERT_TRUE(name);
    SetupNote* matched = note(name, "matchedNote");
    ASSERT_TRUE(matched);
    EXPECT_EQ(s(matched->text()), "Set to match your projects in Clients.");
    EXPECT_EQ(setup().draft.date, NewShoot::DateStyle::iso);

    // On to the review and Save.
    for (int i = 0; i < 3 && setup().page != Page::review; ++i) click(w.questions()->nextButton(), Qt::LeftButton);
    ASSERT_EQ(setup().page, Page::review);
    click(w.questions()->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle()));  // saved off the GUI thread
    ASSERT_TRUE(w.step<DoneStep>());

    Catalog c(space.catalogPath());
    const std::optional<FolderTemplate> saved = FolderTemplate::saved(d.uuid, c);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levels, (Levels{Level::fixed("Clients"), Level::client()}));
    EXPECT_EQ(s(saved->parent(2026, QString("Acme")) + "/" + saved->shootFolderName(june2026(), "Gala")),
              "Clients/Acme/2026-06-01 Gala");
    EXPECT_EQ(everything(work.mountPoint()), before) << "nothing on the drive changed";
}

}  // namespace
