// The card page's file table: its rows worked out from a card check, the group
// the target line speaks of, the row menu, and the table over a real model on a
// real catalog (offscreen, clicked for real): open groups and the selection
// kept across copy progress and checks, menu entries reaching the model, the
// tuner's widths, and the cells as drawn in the main window.
#include "Application.h"
#include "CardFixture.h"

#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Browse/OpenBoth.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/CardPage/CardFileTable.h"
#include "VeskarUI/CardPage/CardRows.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/TableTuner.h"
#include "VeskarUI/MainWindow/MainView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPaintEngine>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

namespace {

using Group = Check1Result::Group;

Date at(int day, int hour, int minute) {
    return Date::fromQDateTime(QDateTime(QDate(2024, 5, day), QTime(hour, minute)));
}

Check1Result::File file(const QString& path, const QString& camera, const QString& day, MediaKind kind,
                        Status status, int64_t size, Date capture, QStringList matches = {},
                        std::optional<QString> note = std::nullopt) {
    Check1Result::File f;
    f.path = path;
    f.camera = camera;
    f.day = day;
    f.kind = kind;
    f.status = status;
    f.size = size;
    f.capture = capture;
    f.matches = std::move(matches);
    f.note = std::move(note);
    return f;
}

Group group(const QString& camera, const QString& day, MediaKind kind, Status status, QStringList files,
            int64_t red, std::optional<QString> suggest = std::nullopt) {
    Group g;
    g.camera = camera;
    g.day = day;
    g.kind = kind;
    g.status = status;
    g.total = files.size();
    g.red = red;
    g.files = std::move(files);
    g.suggest = std::move(suggest);
    return g;
}

const QString tableLaunch = "Clients/Acme/2024-05-03 Launch";

// A card checked against "FAKE Work": Cam A's photos (a raw file with its JPEG
// twin, both red, and a green JPEG), an unknown camera's red clip with a note,
// Cam B's green sidecar and an unknown camera's green file without extension.
Check1Result smallCheck() {
    Check1Result r;
    r.card = "FAKE Card";
    r.cardUUID = "C1";
    r.target = "FAKE Work";
    r.targetUUID = "W1";
    r.files = {
        file("DCIM/100/IMG_0001.CR3", "Cam A", "2024-05-03", MediaKind::photo, Status::red, 2000000, at(3, 14, 5)),
        file("DCIM/100/IMG_0001.JPG", "Cam A", "2024-05-03", MediaKind::photo, Status::red, 500000, at(3, 14, 5)),
        file("DCIM/100/IMG_0002.jpg", "Cam A", "2024-05-03", MediaKind::photo, Status::green, 500000, at(3, 14, 6),
             {tableLaunch + "/Photos/IMG_0002.jpg"}),
        file("PRIVATE/A001.MOV", "Unknown camera", "2024-05-03", MediaKind::video, Status::red, 3000000, at(3, 9, 0),
             {}, QString("Same name on FAKE Work, but a different file")),
        file("CLIPS/C0001.XML", "Cam B", "2024-05-03", MediaKind::sidecar, Status::green, 1000, at(3, 10, 0),
             {tableLaunch + "/Video/C0001.XML"}),
        file("MISC/README", "Unknown camera", "2024-05-04", MediaKind::other, Status::green, 1000, at(4, 8, 0),
             {"Other/README"}),
    };
    r.groups = {
        group("Cam A", "2024-05-03", MediaKind::photo, Status::red,
              {"DCIM/100/IMG_0001.CR3", "DCIM/100/IMG_0001.JPG", "DCIM/100/IMG_0002.jpg"}, 2, tableLaunch + "/Photos"),
        group("Unknown camera", "2024-05-03", MediaKind::video, Status::red, {"PRIVATE/A001.MOV"}, 1),
        group("Cam B", "2024-05-03", MediaKind::sidecar, Status::green, {"CLIPS/C0001.XML"}, 0),
        group("Unknown camera", "2024-05-04", MediaKind::other, Status::green, {"MISC/README"}, 0),
    };
    return r;
}

std::optional<QString> focusId(const Check1Result& check, const std::optional<QString>& selected) {
    const std::optional<Group> g = CardRows::focusGroup(check, selected);
    return g ? std::optional<QString>(CardRows::groupId(*g)) : std::nullopt;
}

QStringList menuTexts(const std::vector<CardRows::MenuEntry>& entries) {
    QStringList out;
    for (const CardRows::MenuEntry& e : entries)
        out << (e.kind == CardRows::MenuEntry::Kind::separator ? QString("--") : e.text + (e.enabled ? "" : " (off)"));
    return out;
}

// ---- Rows ----

TEST(CardRows, GroupAndFileRowsFromACheck) {
    const Check1Result check = smallCheck();
    const std::vector<CardRows::Row> rows = CardRows::rows(check);
    ASSERT_EQ(rows.size(), 4u);

    struct GroupCase {
        QString id, name;
        int64_t count;
        QString size;
        std::optional<Status> status;
        QString statusText;
    };
    const GroupCase groups[] = {
        {"group|Cam A|2024-05-03|photo", "Cam A photos · 3 May", 2, "3 MB", Status::red,
         Summary::groupStatus(check.groups[0], 2, 3, "FAKE Work", std::nullopt, true)},
        {"group|Unknown camera|2024-05-03|video", "Unknown camera · 3 May", 1, "3 MB", Status::red,
         Summary::groupStatus(check.groups[1], 1, 1, "FAKE Work", std::nullopt, true)},
        // The home folder is the first row's copy's folder.
        {"group|Cam B|2024-05-03|sidecar", "Cam B video · 3 May", 1, "1 kB", Status::green,
         Summary::groupStatus(check.groups[2], 0, 1, "FAKE Work", tableLaunch + "/Video", true)},
        {"group|Unknown camera|2024-05-04|other", "Other files · 4 May", 1, "1 kB", Status::green,
         Summary::groupStatus(check.groups[3], 0, 1, "FAKE Work", QString("Other"), true)},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const CardRows::Row& r = rows[i];
        SCOPED_TRACE(groups[i].id.toStdString());
        EXPECT_EQ(r.id, groups[i].id);
        EXPECT_EQ(r.name, groups[i].name);
        EXPECT_EQ(r.count, groups[i].count);
        EXPECT_EQ(r.size, groups[i].size);
        EXPECT_EQ(r.status, groups[i].status);
        EXPECT_EQ(r.statusText, groups[i].statusText);
        EXPECT_EQ(r.date, "");
        EXPECT_FALSE(r.icon);
        EXPECT_TRUE(r.isGroup());
    }
    EXPECT_TRUE(rows[2].statusText.startsWith("on FAKE Work")) << rows[2].statusText.toStdString();

    struct FileCase {
        size_t group;
        size_t row;
        QString id, name, icon, date, size;
        std::optional<Status> status;
        QString statusText;
        std::optional<QString> note;
    };
    const FileCase files[] = {
        {0, 0, "DCIM/100/IMG_0001.CR3", "IMG_0001.CR3 + JPG", "photo", "3 May, 2:05 PM", "2.5 MB", Status::red,
         "Not on FAKE Work", std::nullopt},
        {0, 1, "DCIM/100/IMG_0002.jpg", "IMG_0002.jpg", "photo", "3 May, 2:06 PM", "500 kB", Status::green,
         "On FAKE Work", tableLaunch + "/Photos/IMG_0002.jpg"},
        {1, 0, "PRIVATE/A001.MOV", "A001.MOV", "film", "3 May, 9:00 AM", "3 MB", Status::red,
         "Same name on FAKE Work, but a different file", std::nullopt},
        // A sidecar's file gets the film symbol, by its group's kind.
        {2, 0, "CLIPS/C0001.XML", "C0001.XML", "film", "3 May, 10:00 AM", "1 kB", Status::green, "On FAKE Work",
         tableLaunch + "/Video/C0001.XML"},
        {3, 0, "MISC/README", "README", "doc", "4 May, 8:00 AM", "1 kB", Status::green, "On FAKE Work",
         QString("Other/README")},
    };
    for (const FileCase& c : files) {
        SCOPED_TRACE(c.id.toStdString());
        ASSERT_LT(c.row, rows[c.group].children.size());
        const CardRows::Row& r = rows[c.group].children[c.row];
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.date, c.date);
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.statusText, c.statusText);
        EXPECT_EQ(r.note, c.note);
        EXPECT_FALSE(r.isGroup());
        EXPECT_EQ(CardRows::nameTip(r, check.target), c.note ? "On FAKE Work: " + *c.note : QString());
    }
}

TEST(CardRows, AWaitingCheckHasNoDotsAndSaysNotCheckedYet) {
    Check1Result check = smallCheck();
    check.waiting = Check1Result::Waiting::workingDrive;
    for (const CardRows::Row& g : CardRows::rows(check)) {
        EXPECT_FALSE(g.status) << g.id.toStdString();
        EXPECT_EQ(g.statusText, Summary::groupStatus({}, 0, 0, "", std::nullopt, false));
        for (const CardRows::Row& f : g.children) {
            EXPECT_FALSE(f.status) << f.id.toStdString();
            EXPECT_EQ(f.statusText, "Not checked yet");
        }
    }
}

// Every kind's file symbol is one the program draws (an unknown name draws nothing).
TEST(CardRows, EveryKindsSymbolIsDrawn) {
    ensureApplication();
    for (MediaKind kind : {MediaKind::video, MediaKind::photo, MediaKind::audio, MediaKind::sidecar, MediaKind::other}) {
        const QImage drawn = Look::tinted(CardRows::icon(kind), Qt::black, 16).toImage();
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) inked += qAlpha(drawn.pixel(x, y)) > 0;
        EXPECT_GT(inked, 10) << CardRows::icon(kind).toStdString();
    }
}

// ---- The group in focus ----

TEST(CardRows, GroupInFocus) {
    const Check1Result check = smallCheck();
    Check1Result noneRed = check;
    for (Group& g : noneRed.groups) g.status = Status::green;
    noneRed.groups.erase(noneRed.groups.begin());
    Check1Result laterRed = check;
    std::swap(laterRed.groups[0], laterRed.groups[2]);  // a green group first, then Cam A's red one
    std::swap(laterRed.groups[1], laterRed.groups[2]);
    Check1Result empty = check;
    empty.groups.clear();
    struct Case {
        const char* what;
        const Check1Result* check;
        std::optional<QString> selected;
        std::optional<QString> focus;
    };
    const Case cases[] = {
        {"a group row", &check, "group|Cam B|2024-05-03|sidecar", "group|Cam B|2024-05-03|sidecar"},
        {"a file row's path", &check, "MISC/README", "group|Unknown camera|2024-05-04|other"},
        {"a twin's second path", &check, "DCIM/100/IMG_0001.JPG", "group|Cam A|2024-05-03|photo"},
        {"nothing selected: the first red", &laterRed, std::nullopt, "group|Cam A|2024-05-03|photo"},
        {"a selection no group knows", &laterRed, "gone/file.MOV", "group|Cam A|2024-05-03|photo"},
        {"none red: the first", &noneRed, std::nullopt, "group|Unknown camera|2024-05-03|video"},
        {"no group", &empty, "MISC/README", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(focusId(*c.check, c.selected), c.focus) << c.what;
}

// ---- The row menu ----

TEST(CardRows, RowMenuEntries) {
    const Check1Result check = smallCheck();
    Check1Result sameExtension = check;
    sameExtension.files[0].path = "DCIM/100/IMG_0001.JPG";
    sameExtension.groups[0].files = {"DCIM/100/IMG_0001.JPG", "DCIM/100/IMG_0002.jpg"};
    const QString open = "Open both in File Manager (this group)";
    struct Case {
        const char* what;
        const Check1Result* check;
        std::optional<QString> selected;
        bool plugged;
        QStringList entries;
    };
    const Case cases[] = {
        {"a red group with a destination", &check, "group|Cam A|2024-05-03|photo", true,
         {open, "--", "Don't count .CR3 files like this…", "Don't count .JPG files like this…"}},
        {"the card unplugged", &check, "group|Cam A|2024-05-03|photo", false,
         {open + " (off)", "--", "Don't count .CR3 files like this…", "Don't count .JPG files like this…"}},
        {"a red group without a destination", &check, "PRIVATE/A001.MOV", true,
         {open + " (off)", "--", "Don't count .MOV files like this…"}},
        {"a twin row: both its extensions", &check, "DCIM/100/IMG_0001.CR3", true,
         {open, "--", "Don't count .CR3 files like this…", "Don't count .JPG files like this…"}},
        {"a file row: its own extension only", &check, "DCIM/100/IMG_0002.jpg", true,
         {open, "--", "Don't count .JPG files like this…"}},
        {"a green group: only the types", &check, "group|Cam B|2024-05-03|sidecar", true,
         {"--", "Don't count .XML files like this…"}},
        {".JPG and .jpg are one type", &sameExtension, "group|Cam A|2024-05-03|photo", true,
         {open, "--", "Don't count .JPG files like this…"}},
        {"a green file without extension: nothing", &check, "MISC/README", true, {}},
        {"nothing selected", &check, std::nullopt, true, {}},
        {"a selection no group knows", &check, "gone/file.MOV", true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(menuTexts(CardRows::menu(*c.check, c.selected, c.plugged)), c.entries) << c.what;

    const std::vector<CardRows::MenuEntry> menu = CardRows::menu(check, "DCIM/100/IMG_0001.CR3", true);
    ASSERT_TRUE(menu.front().group);
    EXPECT_EQ(*menu.front().group, check.groups[0]);
    EXPECT_EQ(menu.back().ext, "JPG");
}

// ---- The table over a model ----

class CardFileTableTest : public Cards {
protected:
    void SetUp() override {
        ensureApplication();
        TableTuner::forgetDraggedWidths();
    }
    void TearDown() override {
        TableTuner::forgetDraggedWidths();
        Cards::TearDown();
    }

    AppModel& startWithCard() {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "C1", "FAKE Card", DriveRole::card, Date::fromReference(700000000));
            catalogueDrive(c, "C2", "FAKE Card 2", DriveRole::card, Date::fromReference(700000000));
            catalogueDrive(c, "W1", "FAKE Work", DriveRole::working, Date::fromReference(700000000));
        }
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        return m;
    }
    void check(const QString& card, const Check1Result& result) {
        ASSERT_TRUE(finished(model().openCard(card).previewCheck(result)));
    }
    DriveRecord record(const QString& id) {
        const std::optional<DriveRecord> d = model().drive(id);
        if (!d) {
            std::string names;
            for (const DriveRecord& r : model().driveList().all()) names += r.uuid.toStdString() + "=" + r.name.toStdString() + " ";
            ADD_FAILURE() << "no drive " << id.toStdString() << " among " << names;
        }
        return d.value_or(DriveRecord{});
    }

    static void show(CardFileTable& table) {
        table.resize(900, 400);
        table.show();
        QCoreApplication::processEvents();
    }
    // The disclosure arrow of a group row, as the user clicks it.
    static void clickArrow(QTreeView* t, const QModelIndex& at) {
        const QRect r = t->visualRect(at);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.left() - t->indentation() / 2, r.center().y()));
    }
    static void clickRow(QTreeView* t, const QModelIndex& at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(t->viewport(), button, {}, t->visualRect(at).center());
    }
    static QModelIndex indexOf(CardFileTable& table, const QString& id) { return table.rows()->indexOf(id); }
};

// While the card copies, the rows it copies follow it: passed, being copied,
// waiting; the rest keep the check's words. Only the status cells change.
TEST_F(CardFileTableTest, TheRowsFollowACopy) {
    AppModel& m = startWithCard();
    check("C1", smallCheck());
    CardFileTable table(m, record("C1"));
    show(table);
    const auto status = [&](const QString& id) { return indexOf(table, id).siblingAtColumn(3).data().toString(); };
    const QString camA = "group|Cam A|2024-05-03|photo", clips = "group|Unknown camera|2024-05-03|video";
    const QString pair = "DCIM/100/IMG_0001.CR3", clip = "PRIVATE/A001.MOV";
    const QString before = status(camA);
    VerifiedCopy::Plan plan;
    for (const QString& source : {pair, QString("DCIM/100/IMG_0001.JPG"), clip}) {
        VerifiedCopy::Item item;
        item.source = source;
        plan.items.push_back(item);
    }
    setCopyPlan(m, "C1", plan);
    const int built = table.rebuilds();
    const auto progress = [&](int file) {
        VerifiedCopy::Progress p;
        p.file = file;
        p.files = 3;
        m.openCard("C1").previewCopyProgress(p);
        QCoreApplication::processEvents();
    };

    progress(2);  // the raw file passed, its JPEG twin being copied
    EXPECT_EQ(status(pair), "Copying\u2026");
    EXPECT_EQ(status(clip), "Waiting to copy");
    EXPECT_EQ(indexOf(table, clip).siblingAtColumn(3).data(CardRowsModel::StatusRole).toInt(), int(Status::red));
    EXPECT_EQ(status(camA), "Copying \u00B7 0 of 1 copied");
    EXPECT_EQ(status("DCIM/100/IMG_0002.jpg"), "On FAKE Work") << "not in the copy";

    progress(3);
    EXPECT_EQ(status(pair), "Copied, being checked");
    EXPECT_FALSE(indexOf(table, pair).siblingAtColumn(3).data(CardRowsModel::StatusRole).isValid())
        << "no green dot before the card is checked again";
    EXPECT_EQ(status(camA), "Copying \u00B7 1 of 1 copied");
    EXPECT_EQ(status(clip), "Copying\u2026");
    EXPECT_EQ(status(clips), "Copying \u00B7 0 of 1 copied");
    EXPECT_EQ(table.rebuilds(), built) << "the rows are not built again";

    m.openCard("C1").previewCopyProgress(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(status(camA), before);
    EXPECT_EQ(status(clip), "Same name on FAKE Work, but a different file");
}

TEST_F(CardFileTableTest, OpenGroupsAndTheSelectionOutlastProgressAndNewChecks) {
    AppModel& m = startWithCard();
    check("C1", smallCheck());
    CardFileTable table(m, record("C1"));
    show(table);
    QTreeView* t = table.table();
    QSignalSpy picks(&table, &CardFileTable::selectedChanged);
    const QString camA = "group|Cam A|2024-05-03|photo", camB = "group|Cam B|2024-05-03|sidecar";

    ASSERT_EQ(t->model()->rowCount(), 4);
    EXPECT_FALSE(t->isExpanded(indexOf(table, camA))) << "groups start closed";
    clickArrow(t, indexOf(table, camA));
    EXPECT_TRUE(t->isExpanded(indexOf(table, camA)));
    EXPECT_EQ(table.expanded(), QSet<QString>{camA});
    clickRow(t, indexOf(table, "DCIM/100/IMG_0002.jpg"));
    EXPECT_EQ(table.selected(), QString("DCIM/100/IMG_0002.jpg"));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.at(0).at(0).value<std::optional<QString>>(), QString("DCIM/100/IMG_0002.jpg"));
    EXPECT_EQ(table.focusGroup(), m.cards().values(&CardSession::check1).at("C1").groups[0]);

    // A copy's progress, ten times: nothing is built again.
    const int built = table.rebuilds();
    for (int i = 1; i <= 10; ++i) {
        VerifiedCopy::Progress p;
        p.file = i;
        p.files = 10;
        p.bytesDone = i * 1000;
        p.bytesTotal = 10000;
        m.openCard("C1").previewCopyProgress(p);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(table.rebuilds(), built);

    // A new check with the same groups: rows built again, the group still open,
    // the row still selected, and the view shows the new statuses.
    Check1Result copied = smallCheck();
    for (Check1Result::File& f : copied.files) f.status = Status::green, f.matches = {tableLaunch + "/" + f.path};
    for (Group& g : copied.groups) g.status = Status::green, g.red = 0;
    check("C1", copied);
    EXPECT_EQ(table.rebuilds(), built + 1);
    EXPECT_TRUE(t->isExpanded(indexOf(table, camA)));
    EXPECT_FALSE(t->isExpanded(indexOf(table, camB)));
    EXPECT_EQ(t->selectionModel()->selectedRows(0), QModelIndexList{indexOf(table, "DCIM/100/IMG_0002.jpg")});
    EXPECT_EQ(indexOf(table, "DCIM/100/IMG_0001.CR3").siblingAtColumn(3).data().toString(), "On FAKE Work");
    EXPECT_EQ(picks.size(), 1) << "a rebuild is no new pick";

    // The same check again is no change.
    check("C1", copied);
    EXPECT_EQ(table.rebuilds(), built + 1);

    // A check without that group: it is gone, and back closed... unless its id returns.
    Check1Result without = copied;
    without.groups.erase(without.groups.begin());
    check("C1", without);
    EXPECT_FALSE(indexOf(table, camA).isValid());
    EXPECT_FALSE(table.focusGroup() == copied.groups[0]);
    check("C1", copied);
    EXPECT_TRUE(t->isExpanded(indexOf(table, camA))) << "an open group stays open while its id lasts";

    // Another card in the same table: every group closes, the selection stays.
    check("C2", smallCheck());
    table.setCard(record("C2"));
    EXPECT_TRUE(table.expanded().isEmpty());
    EXPECT_FALSE(t->isExpanded(indexOf(table, camA)));
    EXPECT_EQ(table.selected(), QString("DCIM/100/IMG_0002.jpg"));
    EXPECT_EQ(t->selectionModel()->selectedRows(0), QModelIndexList{indexOf(table, "DCIM/100/IMG_0002.jpg")});
}

TEST_F(CardFileTableTest, CellsAndTooltipsAreThePlainTextOfTheCard) {
    AppModel& m = startWithCard();
    Check1Result r = smallCheck();
    r.groups[0].camera = "<b>Cam</b>";
    for (int i = 0; i < 3; ++i) r.files[i].camera = r.groups[0].camera;
    r.files[2].matches = {"<i>x</i>/IMG_0002.jpg"};
    r.files[4].path = "CLIPS/C0001.X&L";
    r.groups[2].files = {r.files[4].path};
    check("C1", r);
    CardFileTable table(m, record("C1"));
    const QModelIndex group = table.rows()->index(0, 0);
    EXPECT_EQ(group.data().toString(), "<b>Cam</b> photos · 3 May");
    EXPECT_EQ(group.data(CardRowsModel::CountRole).toLongLong(), 2);
    const QModelIndex green = indexOf(table, "DCIM/100/IMG_0002.jpg");
    EXPECT_EQ(green.data(Qt::ToolTipRole).toString(), Look::plainTip("On FAKE Work: <i>x</i>/IMG_0002.jpg"));
    EXPECT_FALSE(indexOf(table, "DCIM/100/IMG_0001.CR3").data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(green.siblingAtColumn(3).data(CardRowsModel::StatusRole).toInt(), int(Status::green));
    EXPECT_FALSE(group.siblingAtColumn(2).data(CardRowsModel::StatusRole).isValid());
    EXPECT_EQ(CardRowsModel::headers(), (QStringList{"Name", "Date shot", "Size", "Status"}));

    // An "&" from a file name is shown, not taken for a mnemonic.
    std::unique_ptr<QMenu> menu(table.menuFor(QString("CLIPS/C0001.X&L"), nullptr));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().last()->iconText(), "Don't count .X&L files like this…");
}

TEST_F(CardFileTableTest, RowMenuChoicesReachTheModel) {
    AppModel& m = startWithCard();
    const QString cardMount = space.volumeRoot() + "/C1";
    QDir().mkpath(cardMount);
    StandInDrives::mounts(m)["C1"] = cardMount;
    m.standInChanged(AppModel::Field::mounts);
    std::vector<OpenBoth::Plan> opened;
    m.hooks().windows.sideBySide = [&](const OpenBoth::Plan& plan) { opened.push_back(plan); };
    check("C1", smallCheck());
    CardFileTable table(m, record("C1"));
    show(table);
    QTreeView* t = table.table();

    // A right click picks the row and opens its menu.
    const auto openMenu = [&](const QModelIndex& at) -> QMenu* {
        clickRow(t, at, Qt::RightButton);
        QContextMenuEvent event(QContextMenuEvent::Mouse, t->visualRect(at).center(),
                                t->viewport()->mapToGlobal(t->visualRect(at).center()));
        QCoreApplication::sendEvent(t->viewport(), &event);
        QCoreApplication::processEvents();
        return table.findChild<QMenu*>("cardRowMenu");
    };
    const auto choose = [&](QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions()) {
            if (a->text() != text) continue;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            QCoreApplication::processEvents();
            return;
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
    };

    QMenu* menu = openMenu(indexOf(table, "group|Cam A|2024-05-03|photo"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(table.selected(), QString("group|Cam A|2024-05-03|photo"));
    choose(menu, "Open both in File Manager (this group)");
    ASSERT_TRUE(runUntil([&] { return !opened.empty(); })) << "planned off the GUI thread";
    ASSERT_EQ(opened.size(), 1u);
    QStringList selected;
    for (const QUrl& u : opened[0].select) selected << u.toLocalFile().mid(cardMount.size() + 1);
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"DCIM/100/IMG_0001.CR3", "DCIM/100/IMG_0001.JPG"}))
        << "the group's red files, beside their destination";
    QCoreApplication::processEvents();
    delete table.findChild<QMenu*>("cardRowMenu");

    menu = openMenu(indexOf(table, "group|Unknown camera|2024-05-03|video"));
    ASSERT_TRUE(menu);
    choose(menu, "Don't count .MOV files like this…");
    EXPECT_EQ(m.copyOutcomes().ignoreCandidate(), (CopyOutcomes::IgnoreCandidate{"MOV", "C1", 1}));
    EXPECT_EQ(opened.size(), 1u);
    delete table.findChild<QMenu*>("cardRowMenu");

    // A red group without a destination: its open entry is there, and does nothing.
    menu = openMenu(indexOf(table, "group|Unknown camera|2024-05-03|video"));
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_FALSE(menu->actions().front()->isEnabled());
    choose(menu, "Open both in File Manager (this group)");
    EXPECT_EQ(opened.size(), 1u);
}

// The table has no action of its own for Return: with a row picked, the key
// still reaches the page's default button.
TEST_F(CardFileTableTest, ReturnOnTheTableReachesThePage) {
    AppModel& m = startWithCard();
    check("C1", smallCheck());
    QWidget page;
    auto* table = new CardFileTable(m, record("C1"), &page);
    int pressed = 0;
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), &page);
    QObject::connect(returnKey, &QShortcut::activated, [&] { ++pressed; });
    page.resize(900, 400);
    table->resize(900, 400);
    page.show();
    QCoreApplication::processEvents();
    clickRow(table->table(), indexOf(*table, "group|Cam A|2024-05-03|photo"));
    table->table()->setFocus();
    QTest::keyClick(table->table(), Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(table->selected(), QString("group|Cam A|2024-05-03|photo"));
}

TEST_F(CardFileTableTest, ADraggedWidthIsKeptAndTheTableNeverScrollsSideways) {
    AppModel& m = startWithCard();
    Check1Result r = smallCheck();
    r.files[3].path = "PRIVATE/" + QString(300, 'A') + ".MOV";
    r.groups[1].files = {r.files[3].path};
    check("C1", r);
    auto total = [](QTreeView* t) {
        int sum = 0;
        for (int i = 0; i < t->header()->count(); ++i) sum += t->header()->sectionSize(i);
        return sum;
    };
    {
        CardFileTable table(m, record("C1"));
        show(table);
        QTreeView* t = table.table();
        clickArrow(t, indexOf(table, "group|Unknown camera|2024-05-03|video"));
        EXPECT_EQ(total(t), t->viewport()->width()) << "a long name never widens the table";
        t->header()->resizeSection(0, 400);  // as a drag does
        EXPECT_EQ(t->header()->sectionSize(0), 400);
        EXPECT_EQ(total(t), t->viewport()->width());
        t->horizontalScrollBar()->setValue(50);
        EXPECT_EQ(t->horizontalScrollBar()->value(), 0);
        table.resize(700, 400);
        QCoreApplication::processEvents();
        EXPECT_EQ(total(t), t->viewport()->width());
        EXPECT_GE(t->header()->sectionSize(3), 150) << "no column below its minimum";
    }
    CardFileTable again(m, record("C1"));
    show(again);
    EXPECT_EQ(again.table()->header()->sectionSize(0), 400) << "the dragged width outlives the table";
    EXPECT_EQ(again.table()->sizeHintForRow(0), 20);
}

// ---- The table in the main window, as drawn ----

// A paint device that keeps every run of text drawn on it: the text, where it
// starts and how wide it is (in the painted widget's coordinates), and its
// pen. Everything else drawn on it is dropped.
class TextRecorder : public QPaintDevice {
public:
    struct Run {
        QString text;
        QPointF at;  // the start of the baseline
        double width;
        QColor ink;
    };

    explicit TextRecorder(const QWidget* like) : like_(like), engine_(this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<Run> runs;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return like_->width();
        case PdmHeight: return like_->height();
        case PdmWidthMM: return like_->widthMM();
        case PdmHeightMM: return like_->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: return like_->logicalDpiX();
        case PdmDpiY: return like_->logicalDpiY();
        case PdmPhysicalDpiX: return like_->physicalDpiX();
        case PdmPhysicalDpiY: return like_->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* to) : QPaintEngine(AllFeatures), to_(to) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform) transform_ = state.transform();
            if (state.state() & DirtyPen) ink_ = state.pen().color();
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            to_->runs.push_back({item.text(), transform_.map(at), item.width(), ink_});
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}

    private:
        TextRecorder* to_;
        QTransform transform_;
        QColor ink_;
    };

    const QWidget* like_;
    mutable Engine engine_;
};

// What one cell of the table drew: its runs of text joined left to right, and
// where the rightmost of them ends.
struct DrawnCell {
    QString text;
    double right = 0;
    QColor ink;  // the first run's
};

DrawnCell drawnCell(const std::vector<TextRecorder::Run>& runs, QTreeView* t, const QModelIndex& at) {
    const QRect row = t->visualRect(at);
    const int left = t->header()->sectionViewportPosition(at.column());
    const int right = left + t->header()->sectionSize(at.column());
    std::vector<const TextRecorder::Run*> in;
    for (const TextRecorder::Run& r : runs) {
        if (r.at.y() > row.top() && r.at.y() <= row.bottom() + 1 && r.at.x() >= left && r.at.x() < right) in.push_back(&r);
    }
    std::sort(in.begin(), in.end(), [](auto* a, auto* b) { return a->at.x() < b->at.x(); });
    DrawnCell cell;
    for (const TextRecorder::Run* r : in) {
        if (cell.text.isEmpty()) cell.ink = r->ink;
        cell.text += r->text;
        cell.right = std::max(cell.right, r->at.x() + r->width);
    }
    return cell;
}

QPalette fileTablePalette(bool dark) {
    QPalette p = QApplication::palette();
    const QColor window = dark ? QColor(30, 30, 30) : QColor(236, 236, 236);
    const QColor ink = dark ? QColor(235, 235, 235) : QColor(20, 20, 20);
    for (const auto role : {QPalette::Window, QPalette::Button}) p.setColor(role, window);
    p.setColor(QPalette::Base, dark ? QColor(24, 24, 24) : Qt::white);
    p.setColor(QPalette::AlternateBase, dark ? QColor(36, 36, 36) : QColor(244, 244, 244));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, ink);
    return p;
}

class CardTableInWindow : public CardFileTableTest {
protected:
    void TearDown() override {
        QApplication::setPalette(before_);
        CardFileTableTest::TearDown();
    }
    // The card C1 plugged in and checked as given, the main window showing its page.
    AppModel& showing(const Check1Result& r) {
        AppModel& m = startWithCard();
        const QString mount = space.volumeRoot() + "/C1";
        QDir().mkpath(mount);
        StandInDrives::mounts(m)["C1"] = mount;
        m.standInChanged(AppModel::Field::mounts);
        check("C1", r);
        CardPage::install(m);
        m.setSelection(QString("C1"));
        return m;
    }
    static CardFileTable* fileTable(MainView& view) {
        auto* page = qobject_cast<CardView*>(view.page());
        EXPECT_NE(page, nullptr);
        return page ? page->table() : nullptr;
    }
    static QTreeView* tableOf(MainView& view) {
        CardFileTable* table = fileTable(view);
        return table ? table->table() : nullptr;
    }
    static std::vector<int> widths(QTreeView* t) {
        std::vector<int> out;
        for (int i = 0; i < t->header()->count(); ++i) out.push_back(t->header()->sectionSize(i));
        return out;
    }

    const QPalette before_ = QApplication::palette();
};

// The columns' default widths are their ideal ones (Name 320, Date shot 170,
// Size 80, Status 260); room left over goes to the last column alone, so at the
// default width and wider the name keeps 320 px and Status takes the rest.
TEST_F(CardTableInWindow, NameKeepsItsIdealWidthAndStatusTakesTheRoomLeft) {
    AppModel& m = showing(smallCheck());
    std::map<int, int> status;
    for (const int width : {1100, 1600}) {
        SCOPED_TRACE(width);
        MainView view(m);
        view.resize(width, 700);
        view.show();
        QCoreApplication::processEvents();
        QTreeView* t = tableOf(view);
        ASSERT_NE(t, nullptr);
        const int room = t->viewport()->width();
        ASSERT_GT(room, 320 + 170 + 80 + 260) << "the table is narrower than its columns' ideal widths";
        EXPECT_EQ(widths(t), (std::vector<int>{320, 170, 80, room - 570}));
        status[width] = t->header()->sectionSize(3);
        // Opening a group changes no width.
        clickArrow(t, indexOf(*fileTable(view), "group|Cam A|2024-05-03|photo"));
        EXPECT_EQ(widths(t), (std::vector<int>{320, 170, 80, room - 570}));
    }
    EXPECT_GE(status[1600] - status[1100], 450) << "the wider window's room goes to Status";
}

// Long group and file names are drawn ending in "…" inside their column, with
// a group's count whole after it; short ones are drawn whole. No cell draws
// past its column. At the default width and wider, light and dark.
TEST_F(CardTableInWindow, LongNamesAreDrawnEndingInAnEllipsis) {
    Check1Result r = smallCheck();
    const QString camera = "Sony ILME-FX3 Cinema Line Full-Frame Camera of the Second Unit";
    r.groups[0].camera = camera;
    for (int i = 0; i < 3; ++i) r.files[i].camera = camera;
    const QString clip = "Wedding_of_Alexandra_and_Maximilian_Ceremony_Wide_Angle_Take_0001.MOV";
    r.files[3].path = "PRIVATE/M4ROOT/CLIP/" + clip;
    r.groups[1].files = {r.files[3].path};
    AppModel& m = showing(r);
    const QString camA = "group|" + camera + "|2024-05-03|photo";
    const QString video = "group|Unknown camera|2024-05-03|video";
    const QString groupName = camera + " photos · 3 May";

    for (const bool dark : {false, true}) {
        QApplication::setPalette(fileTablePalette(dark));
        for (const int width : {1100, 1600}) {
            SCOPED_TRACE(std::to_string(width) + (dark ? " dark" : " light"));
            MainView view(m);
            view.resize(width, 700);
            view.show();
            QCoreApplication::processEvents();
            QTreeView* t = tableOf(view);
            ASSERT_NE(t, nullptr);
            CardFileTable& table = *fileTable(view);
            clickArrow(t, indexOf(table, camA));
            clickArrow(t, indexOf(table, video));
            ASSERT_TRUE(t->isExpanded(indexOf(table, camA)));
            ASSERT_TRUE(t->isExpanded(indexOf(table, video)));
            QCoreApplication::processEvents();

            TextRecorder drawn(t->viewport());
            t->viewport()->render(&drawn);
            ASSERT_FALSE(drawn.runs.empty());
            const QColor base = t->palette().color(QPalette::Base);

            struct Long {
                QModelIndex at;
                QString whole, after;  // the name, and what follows the ellipsis
            };
            for (const Long& l : {Long{indexOf(table, camA), groupName, "   2"},
                                  Long{indexOf(table, r.files[3].path), clip, ""}}) {
                SCOPED_TRACE(l.whole.toStdString());
                const DrawnCell cell = drawnCell(drawn.runs, t, l.at);
                const qsizetype dots = cell.text.indexOf(u'…');
                ASSERT_GT(dots, 0) << "drawn as " << cell.text.toStdString();
                EXPECT_TRUE(l.whole.startsWith(cell.text.left(dots))) << cell.text.toStdString();
                EXPECT_EQ(cell.text.mid(dots + 1), l.after);
                EXPECT_GT(std::abs(qGray(cell.ink.rgb()) - qGray(base.rgb())), 120) << "the name is hard to read";
            }
            for (const QString& whole : {QString("IMG_0001.CR3 + JPG"), QString("Cam B video · 3 May   1")}) {
                const QModelIndex at = whole.startsWith("IMG") ? indexOf(table, "DCIM/100/IMG_0001.CR3")
                                                               : indexOf(table, "group|Cam B|2024-05-03|sidecar");
                EXPECT_EQ(drawnCell(drawn.runs, t, at).text, whole) << "a short name is drawn whole";
            }
            for (const TextRecorder::Run& run : drawn.runs) {
                EXPECT_NE(run.text, groupName);
                EXPECT_NE(run.text, clip);
            }

            // Every cell of every row shown ends inside its column, short of the gap.
            std::vector<QModelIndex> rows;
            for (int g = 0; g < t->model()->rowCount(); ++g) {
                const QModelIndex groupAt = t->model()->index(g, 0);
                rows.push_back(groupAt);
                if (t->isExpanded(groupAt))
                    for (int f = 0; f < t->model()->rowCount(groupAt); ++f) rows.push_back(t->model()->index(f, 0, groupAt));
            }
            for (const QModelIndex& row : rows) {
                for (int column = 0; column < t->header()->count(); ++column) {
                    const QModelIndex at = row.siblingAtColumn(column);
                    const DrawnCell cell = drawnCell(drawn.runs, t, at);
                    const int right = t->header()->sectionViewportPosition(column) + t->header()->sectionSize(column);
                    EXPECT_LE(cell.right, right - TableTuner::gap / 2 + 0.5)
                        << at.data(CardRowsModel::IdRole).toString().toStdString() << " column " << column << ": "
                        << cell.text.toStdString();
                }
            }
        }
    }
}

// On real volumes: a card read and checked by the model, an open group and a
// picked clip, then a folder chosen for the clips and the card checked again:
// the statuses change, the open group and the clip stay.
TEST_F(CardFileTableTest, ARealRecheckKeepsTheOpenGroupAndTheClip) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(work);
    QString workId, dest;
    {
        Catalog c(space.catalogPath());
        workId = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        dest = project(c, workId, work.mountPoint(), "Launch");
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    fillCard(card.mountPoint());
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::check1).contains(card.uuid); }));
    ASSERT_TRUE(finished(m.idle()));

    CardFileTable table(m, record(card.uuid));
    show(table);
    QTreeView* t = table.table();
    ASSERT_EQ(t->model()->rowCount(), 1);
    const QModelIndex groupAt = t->model()->index(0, 0);
    const QString groupId = groupAt.data(CardRowsModel::IdRole).toString();
    EXPECT_TRUE(groupId.startsWith("group|")) << groupId.toStdString();
    EXPECT_TRUE(groupId.endsWith("|video")) << groupId.toStdString();
    clickArrow(t, groupAt);
    ASSERT_EQ(t->model()->rowCount(groupAt), 3);
    clickRow(t, t->model()->index(1, 0, groupAt));
    EXPECT_EQ(table.selected(), QString("DCIM/100TEST/CLIP2.MOV"));
    EXPECT_EQ(table.rows()->indexOf("DCIM/100TEST/CLIP2.MOV").siblingAtColumn(3).data().toString(),
              "Not on FAKE-WORK");
    const QString statusBefore = groupAt.siblingAtColumn(3).data().toString();
    const int built = table.rebuilds();

    rememberFolder(m, card.uuid, workId, dest);
    m.openCard(card.uuid).recheck();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_GT(table.rebuilds(), built);
    const QModelIndex groupNow = table.rows()->indexOf(groupId);
    EXPECT_NE(groupNow.siblingAtColumn(3).data().toString(), statusBefore) << "the destination shows";
    EXPECT_TRUE(t->isExpanded(groupNow));
    EXPECT_EQ(table.selected(), QString("DCIM/100TEST/CLIP2.MOV"));
    EXPECT_EQ(t->selectionModel()->selectedRows(0),
              QModelIndexList{table.rows()->indexOf("DCIM/100TEST/CLIP2.MOV")});
}

}  // namespace
