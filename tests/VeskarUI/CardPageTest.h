/*
 * Builds check results by hand and feeds them to a running model, so that card page tests can
 * choose what a card's files look like without copying or reading media. A test calls startWith()
 * or startWithTwoCards() first, since the catalog is filled before the model opens it; the
 * plugging, checking and planning helpers then act on that model. Drives are folders under one
 * temporary directory, and plugging one in means listing its folder in the model's mounts and
 * telling the model so. The result builders are static and touch no model, so a test can alter a
 * result before handing it over.
 */
#pragma once
// The card page's fixture: a real model and catalog with the card C1 and its
// working drives, and the check results the tests hand the page.
#include "Application.h"
#include "CardFixture.h"

#include "Common/ByteCount.h"
#include "Common/StatusWords.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/Sidebar.h"

#include <QLabel>
#include <QProcess>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

// Shows the main window's view at `size` and makes it the active window.
inline bool showActive(MainView& view, const QSize& size) {
    view.resize(size);
    view.show();
    view.activateWindow();
    // False means the window did not become active within Qt's default wait, so a test that goes
    // on to send keys has to look at the answer.
    return QTest::qWaitForWindowActive(&view);
}

class CardPageTest : public ModelFixture {
public:
    using State = CardHeader::State;
    using K = CardTargets::Piece::Kind;

    // Flattens header pieces to "kind:label" strings so that a whole row can be compared as one
    // list. A caption with the text "On" becomes "caption:On", and a menu that sets aside becomes
    // "menu(setsAside):" and its name.
    static QStringList pieceNames(const std::vector<CardTargets::Piece>& pieces) {
        QStringList out;
        for (const CardTargets::Piece& p : pieces) {
            QString kind;
            switch (p.kind) {
            case K::caption: kind = "caption"; break;
            case K::primary: kind = "primary"; break;
            case K::secondary: kind = "secondary"; break;
            case K::otherFolders: kind = p.setsAside ? "menu(setsAside)" : "menu"; break;
            case K::progress: kind = "progress"; break;
            case K::spinner: kind = "spinner"; break;
            }
            // Menus, progress bars and spinners are told apart by their name; captions and buttons
            // by the text they show.
            out << kind + ":" + (p.kind == K::otherFolders || p.kind == K::progress || p.kind == K::spinner ? p.name : p.text);
        }
        return out;
    }

    // `day` has to be in the form yyyy-MM-dd, because the capture time is parsed from it. Taking
    // noon of that same day keeps the two fields in agreement.
    static Check1Result::File file(const QString& path, Status status, const QString& day = "2024-05-03") {
        Check1Result::File f;
        f.path = path;
        f.size = 1000;
        f.camera = "FX3";
        f.day = day;
        f.kind = MediaKind::video;
        f.capture = Date::fromQDateTime(QDateTime(QDate::fromString(day, "yyyy-MM-dd"), QTime(12, 0)));
        f.status = status;
        return f;
    }

    // A group of the files of one day, red when any of them is.
    static Check1Result::Group group(const std::vector<Check1Result::File>& files, std::optional<QString> suggest = std::nullopt,
                                     std::optional<QString> why = std::nullopt) {
        Check1Result::Group g;
        g.camera = "FX3";
        // The list must hold at least one file. The first one's day stands for the whole group, so
        // files of different days need a group each.
        g.day = files.front().day;
        g.kind = MediaKind::video;
        g.status = Status::green;
        for (const Check1Result::File& f : files) {
            g.files << f.path;
            ++g.total;
            // Only red is counted apart; a file of another status adds to the total and leaves the
            // group green. For halfCopied() this gives total 2, red 1 and a red group.
            if (f.status == Status::red) {
                ++g.red;
                g.status = Status::red;
            }
        }
        g.suggest = std::move(suggest);
        g.suggestWhy = std::move(why);
        return g;
    }

    // Without `groups`, the files all land in one group under the first file's day. A result that
    // spans several days therefore has to bring its own groups.
    static Check1Result result(std::vector<Check1Result::File> files, std::vector<Check1Result::Group> groups = {}) {
        Check1Result r;
        r.card = "FAKE Card";
        r.cardUUID = "C1";
        r.target = "FAKE Work";
        r.targetUUID = "W1";
        r.targetPluggedIn = true;
        r.workingNames = {"FAKE Work"};
        r.files = std::move(files);
        // Reads r.files because `files` has been moved from by now. An empty result keeps no
        // groups, as group() needs a first file.
        if (groups.empty() && !r.files.empty()) groups.push_back(group(r.files));
        r.groups = std::move(groups);
        return r;
    }

    // One red clip and one green one on a day, with no suggestion.
    static Check1Result halfCopied() { return result({file("A/1.MOV", Status::red), file("A/2.MOV", Status::green)}); }

protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override {
        ModelFixture::TearDown();
    }

    // The card C1 and working drives W1 (and more when asked), catalogued;
    // W1's layout saved and its base folder made unless `layout` is false.
    AppModel& startWith(int workingDrives = 1, bool layout = true) {
        {
            // The inner block closes this catalog before start() brings up the model on what was
            // written.
            Catalog c(space.catalogPath());
            catalogueDrive(c, "C1", "FAKE Card", DriveRole::card, Date::fromQDateTime(QDateTime(QDate(2024, 5, 7), QTime(12, 0))));
            // With two drives this makes W1 "FAKE Work" and W2 "FAKE Work 2", dated one second
            // apart so that their order is definite.
            for (int i = 1; i <= workingDrives; ++i)
                catalogueDrive(c, QString("W%1").arg(i), i == 1 ? QString("FAKE Work") : QString("FAKE Work %1").arg(i),
                               DriveRole::working, Date::fromReference(700000000 + i));
            if (layout) FolderTemplate::presets().front().template_.save("W1", c);
        }
        AppModel& m = start();
        // The layout is read back through the model's catalog, so the folders made here follow
        // what was really saved.
        if (layout) {
            const FolderTemplate t = FolderTemplate::forDrive("W1", m.catalog());
            // One base folder is for 2024, the year of file()'s default day, and one for the
            // current year. They exist on disk before W1 is plugged in.
            QDir().mkpath(mountOf("W1") + "/" + t.base(2024));
            QDir().mkpath(mountOf("W1") + "/" + t.base(QDate::currentDate().year()));
        }
        return m;
    }
    // The cards C1 and C2 plugged in beside W1, C1 checked half copied.
    AppModel& startWithTwoCards() {
        {
            // C2 has to be written before startWith() starts the model.
            Catalog c(space.catalogPath());
            catalogueDrive(c, "C2", "FAKE Card 2", DriveRole::card, Date::fromReference(700000100));
        }
        AppModel& m = startWith();
        plug("W1");
        plug("C1");
        plug("C2");
        check(halfCopied());
        return m;
    }
    // C2's check, as half copied as C1's.
    static Check1Result secondCardsCheck() {
        // result() names C1, so both the card's name and its id have to be replaced; the files and
        // the target stay the same.
        Check1Result second = halfCopied();
        second.card = "FAKE Card 2";
        second.cardUUID = "C2";
        return second;
    }
    // The main window showing C1's page, at its smallest size unless told otherwise.
    std::unique_ptr<MainView> windowOnCard(const QSize& size = {900, 540}) {
        // The page is installed and C1 selected before the window is made, so the window finds
        // both when it is built.
        CardPage::install(model());
        model().setSelection(QString("C1"));
        auto view = std::make_unique<MainView>(model());
        view->resize(size);
        view->show();
        return view;
    }
    QString mountOf(const QString& id) const { return mounts.path() + "/" + id; }
    void plug(const QString& id) {
        QDir().mkpath(mountOf(id));
        StandInDrives::mounts(model())[id] = mountOf(id);
        model().standInChanged(AppModel::Field::mounts);
    }
    void unplug(const QString& id) {
        // The drive's folder stays on disk, so plugging it in again brings back the same contents.
        StandInDrives::mounts(model()).erase(id);
        model().standInChanged(AppModel::Field::mounts);
    }
    // The result goes to C1 whatever its cardUUID says; another card's result has to be given to
    // that card's own session. A failed assertion leaves this helper but not the test that called
    // it.
    void check(const Check1Result& r) { ASSERT_TRUE(finished(model().openCard("C1").previewCheck(r))); }
    DriveRecord card() { return *model().drive(QString("C1")); }
    CardHeader::Header header() { return CardHeader::make(model(), card(), model().cards().values(&CardSession::check1).at("C1"), model().now()); }
    // The plan holds one file of 1000 bytes, and `bytes` has to match that sum. `problems` is
    // taken as given and not worked out from `free`, so a test of a full target passes both.
    void setPlan(std::vector<VerifiedCopy::PlanProblem> problems = {}, int64_t free = 1'000'000'000) {
        VerifiedCopy::Plan plan;
        plan.target = {"FAKE Work", "W1", mountOf("W1")};
        VerifiedCopy::Item item;
        item.source = "A/1.MOV";
        item.name = "1.MOV";
        item.size = 1000;
        item.folder = "Clients/Acme/Launch";
        plan.items = {item};
        plan.bytes = 1000;
        plan.free = free;
        plan.problems = std::move(problems);
        model().openCard("C1").setCopyPlan(plan);
        cardSays(model(), "C1", CardPart::copyPlan);
    }
    // C1 beside W1, its red clip planned for a project of long names on a
    // target of the given name, its page the main window's selection.
    VerifiedCopy::Plan showLongPlan(const QString& target) {
        plug("W1");
        plug("C1");
        const QString folder = "2026/Client work/Northwind Productions International/17.12.26 Wedding of Alexandra and Maximilian";
        Check1Result r = result({file("PRIVATE/M4ROOT/CLIP/C0001.MP4", Status::red), file("A/2.MOV", Status::green)});
        // groups[0] exists because result() made a group from the two files. The suggestion and
        // the planned item share one folder string, so the check and the plan agree.
        r.groups[0].suggest = folder;
        check(r);
        VerifiedCopy::Plan plan;
        plan.target = {target, "W1", mountOf("W1")};
        VerifiedCopy::Item item;
        item.source = "PRIVATE/M4ROOT/CLIP/C0001.MP4";
        item.name = "C0001.MP4";
        item.size = 1'260'000'000;
        item.folder = folder;
        plan.items = {item};
        plan.bytes = item.size;
        plan.free = 4'000'000'000'000;
        model().openCard("C1").setCopyPlan(plan);
        cardSays(model(), "C1", CardPart::copyPlan);
        CardPage::install(model());
        model().setSelection(QString("C1"));
        // The caller gets the plan to compare the page's texts against. No window has been made
        // yet.
        return plan;
    }
    // Searches all descendants and gives null when none has that name.
    static KitButton* button(QWidget* in, const char* name) { return in->findChild<KitButton*>(name); }
    // Return goes to the window itself, not to a button. If the window does not become active, no
    // key is sent.
    static void press(QWidget* window) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Return);
    }

    // Each test gets its own directory, removed with the fixture; a drive's mount is the subfolder
    // named by its id.
    QTemporaryDir mounts;
};
