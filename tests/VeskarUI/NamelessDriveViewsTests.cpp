// Drives and cards without a name of their own (volumes without a label), as
// every view that names one shows it, offscreen over a real model: by the
// folder it was last mounted at, else by the words for such a drive, with a
// capital where the name opens a sentence or a label.
#include "CardPageTest.h"

#include "VeskarUI/StdText.h"
#include "VeskarUI/Backups/BackupSettings.h"
#include "VeskarUI/DrivePages/DriveBrowser.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarUI/Kit/Banner.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/MainWindow/HeaderBar.h"
#include "VeskarUI/MainWindow/SidebarList.h"
#include "VeskarUI/MenuBar/PopoverCard.h"

#include <QCheckBox>
#include <functional>

namespace {

// Opens the views offscreen on a model whose drives have had their names cleared, and compares the
// words they show with a table. A table row pairs a closure, which builds one view afresh and
// returns its text, with the text expected after a mount and, for unplugged views, without one.
// The first test fills the drives' last folders, runs the closures, clears the folders and runs
// them again. The table for unplugged drives has to run first, because the test then plugs drives
// in and hands over a check, and the second table needs both.
class NamelessDrives : public CardPageTest {
protected:
    // The card C1, the working drives W1 and W2, a backup drive B1, an
    // ignored drive I1 and a drive U1 not set up yet, none with a name.
    AppModel& startNameless() {
        AppModel& m = startWith(2);
        StandInDrives::records(m).push_back(DriveRecord{.uuid = "B1", .role = DriveRole::backup, .filesTotal = 10});
        StandInDrives::records(m).push_back(DriveRecord{.uuid = "I1", .role = DriveRole::ignore});
        StandInDrives::records(m).push_back(DriveRecord{.uuid = "U1", .role = DriveRole::unassigned});
        // Runs after the three drives are added, so they lose any name too; from here on the tests
        // tell the drives apart by uuid alone.
        for (DriveRecord& d : StandInDrives::records(m)) d.name.clear();
        return m;
    }
    // Each drive last mounted at the folder given; none: never mounted.
    void mountedAt(const std::map<QString, QString>& folders) {
        // Goes over all the records, not just those in the map: a drive left out has its folder
        // emptied, so nothing lingers from an earlier call.
        for (DriveRecord& d : StandInDrives::records(model())) {
            const auto folder = folders.find(d.uuid);
            // Only the last part of the path is expected in the views: "WORK 2" is stored as
            // "/media/someone/WORK 2" and shown as "WORK 2".
            d.lastMount = folder == folders.end() ? QString() : "/media/someone/" + folder->second;
        }
        // The records were changed in place, so the change has to be announced by hand.
        model().standInChanged(AppModel::Field::drives);
    }

    // What a view names the drives by, shown in a real window.
    struct Shown {
        const char* view;
        // Builds its view anew on every call, so the same row can be asked again after mountedAt
        // has changed the folders.
        std::function<QString()> text;
        // What it shows for drives mounted once, and for drives never mounted
        // (none where the view shows plugged-in drives, which have been).
        QString withFolders, neverMounted;
    };
    // The closures hold the model by reference and must not outlive it. Several change it as they
    // run (the selection, W1's tree), and that stays for the rows after them.
    std::vector<Shown> unpluggedViews(AppModel& m) {
        // Taken from the card's own record, so the expected sentences hold whatever date the
        // fixture gives it.
        const QString lastSeen = Summary::shortDate(card().lastSeen);
        return {
            {"the window's title and header",
             [&m] {
                 m.setSelection(QString("W1"));
                 MainView view(m);
                 view.show();
                 QApplication::processEvents();
                 const auto* label = view.findChild<HeaderBar*>()->findChild<QLabel*>("headerTitle");
                 // Title and header are joined so that one comparison covers both; a missing label
                 // shows up as "<no title>" in the failure instead of ending the run.
                 return view.windowTitle() + " | " + (label ? label->text() : "<no title>");
             },
             "WORK | WORK", "Your working drive | Your working drive"},
            {"the sidebar's rows",
             [&m] {
                 MainView view(m);
                 view.show();
                 QApplication::processEvents();
                 const QAbstractItemModel& items = view.findChild<SidebarList*>()->items();
                 QStringList rows;
                 // The items form two levels: headings at the top and the rows beneath them. Only
                 // the rows are gathered, so the expected list has no headings. It has no I1 or U1
                 // either, and two working drives never mounted give the same words twice.
                 for (int i = 0; i < items.rowCount(); ++i) {
                     const QModelIndex heading = items.index(i, 0);
                     for (int r = 0; r < items.rowCount(heading); ++r) rows << items.index(r, 0, heading).data().toString();
                 }
                 return rows.join(", ");
             },
             "Nothing plugged in, WORK, WORK 2, VAULT, NO NAME",
             "Nothing plugged in, Your working drive, Your working drive, The backup drive, The card"},
            {"the pages of an ignored drive and of one not set up",
             [&m] {
                 QStringList pages;
                 for (const char* id : {"I1", "U1"}) {
                     // The selection decides which page the window opens on, so it is set before
                     // the window is built, and each id gets a window of its own.
                     m.setSelection(QString(id));
                     MainView view(m);
                     view.show();
                     pages << qobject_cast<Placeholder*>(view.page())->text();
                 }
                 return pages.join(" | ");
             },
             "STICK is set to Ignore. | NEW isn't set up yet. Plug it in and choose what it's for.",
             "The drive is set to Ignore. | The drive isn't set up yet. Plug it in and choose what it's for."},
            {"the working drive's page, unplugged",
             [&m] {
                 DrivePage page(m, "W1", true);
                 page.show();
                 QApplication::processEvents();
                 const QString banner = page.findChild<Banner*>("stateBanner")->shownText();
                 // Cuts the banner down to the phrase that holds the name, from "Showing" up to "
                 // when". For WORK that is 24 characters, "Showing what was on WORK". The name
                 // stands inside a sentence here, so the words for a drive never mounted start
                 // with a small letter.
                 const qsizetype from = banner.indexOf("Showing");
                 return banner.mid(from, banner.indexOf(" when") - from);
             },
             "Showing what was on WORK", "Showing what was on your working drive"},
            {"the working drive's browser, unplugged: its placeholder, folder bar and path bar",
             [&m] {
                 // A tree with a build date and no entries, handed over before the browser is
                 // built, so that the browser has a listing to show and its placeholder says there
                 // is nothing on the drive.
                 AppModel::DriveTree tree;
                 tree.built = Date::fromReference(1000);
                 m.trees().handOver("W1", std::move(tree));
                 DriveBrowser browser(m, *m.drive(QString("W1")), 0, {}, nullptr);
                 browser.show();
                 QApplication::processEvents();
                 auto* empty = browser.findChild<Placeholder*>();
                 QStringList shown{empty ? empty->text() : QString("<no placeholder>")};
                 // The casts give both bars one type, which the braced list needs. A bar that
                 // wasn't found stays null through the cast and is reported as "<no bar>".
                 for (QWidget* bar : {static_cast<QWidget*>(browser.findChild<FolderBar*>()),
                                      static_cast<QWidget*>(browser.findChild<PathBar*>())}) {
                     QStringList crumbs;
                     if (bar) {
                         for (const QAbstractButton* crumb : bar->findChildren<QAbstractButton*>("crumb")) crumbs << crumb->text();
                     }
                     // With an empty tree a bar has the drive itself as its single crumb. A crumb
                     // is a label and takes the capital, "Your working drive", while the
                     // placeholder before it has the name in mid-sentence.
                     shown << (bar ? crumbs.join(", ") : QString("<no bar>"));
                 }
                 return shown.join(" | ");
             },
             "Nothing on WORK yet. | WORK | WORK",
             "Nothing on your working drive yet. | Your working drive | Your working drive"},
            {"the intro's last page",
             [&m] {
                 AllSetView view(m, m.drive(QString("W1")), [] {});
                 view.show();
                 return view.heading()->subtitle().value_or("<none>");
             },
             "Plug in a card and Veskar shows straight away whether it's all on WORK.",
             "Plug in a card and Veskar shows straight away whether it's all on your working drive."},
            {"the card's page, unplugged and never checked",
             [this, &m] {
                 // Reads the card's record at the time of the call, after mountedAt has set its
                 // folder. The expected sentence needs the card unplugged and without a check,
                 // which is so only before the second table's setup.
                 CardView page(m, card());
                 page.show();
                 return page.findChild<Placeholder*>("cardPlaceholder")->text();
             },
             "NO NAME was last checked " + lastSeen + ". Plug it in to check again.",
             "The card was last checked " + lastSeen + ". Plug it in to check again."},
            {"the backup settings' row and its controls",
             [&m] {
                 BackupSettings page(m);
                 page.show();
                 QStringList labels;
                 for (LineLimitedLabel* l : page.findChildren<LineLimitedLabel*>()) labels << l->text();
                 // Drops the labels with no text; a null QString equals an empty one, so both
                 // kinds go.
                 labels.removeAll(QString());
                 return labels.join(", ") + " | " + page.onBox("B1")->accessibleName();
             },
             "VAULT | Back up to VAULT", "The backup drive | Back up to the backup drive"},
        };
    }
    // These rows need C1, W1 and W2 plugged in and a check handed over. All of them leave
    // neverMounted empty, which makes showAll skip the pass without folders.
    std::vector<Shown> pluggedViews(AppModel& m) {
        return {
            {"the card page's working drive picker",
             [this, &m] {
                 CopyTargetPicker picker(m, QString("C1"));
                 picker.show();
                 QApplication::processEvents();
                 auto* menu = picker.findChild<QToolButton*>("targetMenu");
                 if (!menu) return QString("<no picker>");
                 QStringList entries;
                 for (QAction* a : menu->menu()->actions()) entries << a->text();
                 // The button is compared with the name of whichever drive the model has as its
                 // target, so the row doesn't depend on which of the two working drives that is.
                 return (menu->text() == DriveList::shownName(*m.target(QString("C1"))) ? "the target" : menu->text()) +
                        " | " + entries.join(", ");
             },
             "the target | WORK, WORK 2", ""},
            {"the card page's target line",
             [this, &m] {
                 CardView page(m, card());
                 page.resize(900, 600);
                 page.show();
                 QApplication::processEvents();
                 auto* line = page.findChild<PathBar*>("targetLine");
                 if (!line) return QString("<no line>");
                 // The first crumb is the drive and the others are the parts of the suggested
                 // folder: "Clients/Acme/Launch/Video" gives four, so five are expected in all.
                 QStringList crumbs;
                 for (QAbstractButton* b : line->findChildren<QAbstractButton*>("crumb")) crumbs << b->text();
                 return crumbs.join(" › ");
             },
             "WORK › Clients › Acme › Launch › Video", ""},
            {"the working drive page's cards",
             [&m] {
                 CardsBlock block(m, "W1");
                 block.show();
                 QApplication::processEvents();
                 const auto rows = block.findChildren<CardRowButton*>();
                 // C1 is the only card here, so one row is expected; any other count is returned
                 // as text, such as "<0 rows>", before front() could be called on an empty list.
                 if (rows.size() != 1) return QString("<%1 rows>").arg(rows.size());
                 QString name;  // the row's first words
                 for (QLabel* l : rows.front()->findChildren<QLabel*>()) {
                     if (name.isEmpty()) name = l->text();
                 }
                 // The accessible name is cut at its first colon, which leaves the part that names
                 // the card.
                 return rows.front()->accessibleName().section(u':', 0, 0) + " | " + name;
             },
             "NO NAME | NO NAME", ""},
            {"the tray popover's card",
             [this, &m] {
                 PopoverCard shown(m, [] {});
                 shown.present(card());
                 shown.show();
                 return shown.findChild<QLabel*>("cardName")->text();
             },
             "NO NAME", ""},
        };
    }
};

// A table of the views that name a drive: each names a nameless drive by the
// folder it was mounted at, and one never mounted by what it is.
TEST_F(NamelessDrives, EachViewNamesThemByTheirFolderElseByWhatTheyAre) {
    AppModel& m = startNameless();
    // "NO NAME" is an ordinary folder name here, the one C1 was mounted at, and not the words for
    // a card without a name.
    const std::map<QString, QString> folders{
        {"C1", "NO NAME"}, {"W1", "WORK"}, {"W2", "WORK 2"}, {"B1", "VAULT"}, {"I1", "STICK"}, {"U1", "NEW"}};
    const auto showAll = [&](const std::vector<Shown>& views) {
        for (const bool mounted : {true, false}) {
            // The first row answers for the whole table, so a table must fill in neverMounted for
            // all its rows or for none.
            if (!mounted && views.front().neverMounted.isEmpty()) continue;
            SCOPED_TRACE(mounted ? "mounted once at a folder" : "never mounted");
            mountedAt(mounted ? folders : std::map<QString, QString>{});
            for (const Shown& v : views) {
                SCOPED_TRACE(v.view);
                EXPECT_EQ(s(v.text()), s(mounted ? v.withFolders : v.neverMounted));
            }
        }
    };
    // Must come before the drives are plugged in: its sentences, such as "Plug it in to check
    // again", are those for unplugged drives.
    showAll(unpluggedViews(m));
    for (const char* id : {"C1", "W1", "W2"}) plug(id);
    // The card's files, a folder suggested for them, named as the checks name the drives.
    Check1Result r = halfCopied();
    // A check carries names as plain text, so they are set by hand to match the folders the drives
    // are mounted at.
    r.card = "NO NAME";
    r.target = "WORK";
    r.workingNames = {"WORK", "WORK 2"};
    r.groups.front().suggest = "Clients/Acme/Launch/Video";
    check(r);
    showAll(pluggedViews(m));
}

// A plugged-in card with neither a name nor a folder it was mounted at: its
// row on the working drive's page opens with "The card", as a label does.
TEST_F(NamelessDrives, ACardRowWithoutNameOrFolderOpensWithACapital) {
    AppModel& m = startNameless();
    // C1 is left out of the map, so its folder is emptied and only the words for a card remain to
    // name it.
    mountedAt({{"W1", "WORK"}});
    for (const char* id : {"C1", "W1"}) plug(id);
    check(halfCopied());
    CardsBlock block(m, "W1");
    block.show();
    QApplication::processEvents();
    const auto rows = block.findChildren<CardRowButton*>();
    ASSERT_EQ(rows.size(), 1);
    QStringList labels;
    for (QLabel* l : rows.front()->findChildren<QLabel*>()) {
        // Labels without text are passed over, so the front of the list is the first one with
        // words in it.
        if (!l->text().isEmpty()) labels << l->text();
    }
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(s(labels.front()), "The card");
    EXPECT_EQ(s(rows.front()->accessibleName().section(u':', 0, 0)), "The card");
    // In the tooltip the name comes after "Open", so it keeps its small letter, unlike in the
    // label and the accessible name.
    EXPECT_TRUE(rows.front()->toolTip().contains("Open the card")) << s(rows.front()->toolTip());
}

}  // namespace
