// The card page's file table over a real model on a real catalog (offscreen,
// clicked for real): open groups and the selection kept across copy progress
// and checks, menu entries reaching the model, and the tuner's widths.
#include "CardFileTableTest.h"
#include "RowMenuKeys.h"

#include "VeskarCore/Browse/OpenBoth.h"

#include <QContextMenuEvent>
#include <QScrollBar>
#include <QShortcut>

namespace {

using Group = Check1Result::Group;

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

// A copy accepted while another card's copy to the drive runs waits for its
// turn (and gets ready once it comes): none of its files is being copied yet,
// and none reads so, however long the wait.
TEST_F(CardFileTableTest, ACopyWaitingForItsTurnCopiesNoRowYet) {
    AppModel& m = startWithCard();
    check("C1", smallCheck());
    CardFileTable table(m, record("C1"));
    show(table);
    const auto status = [&](const QString& id) { return indexOf(table, id).siblingAtColumn(3).data().toString(); };
    VerifiedCopy::Plan plan;
    for (const QString& source : {QString("PRIVATE/A001.MOV"), QString("DCIM/100/IMG_0001.CR3")}) {
        VerifiedCopy::Item item;
        item.source = source;
        plan.items.push_back(item);
    }
    setCopyPlan(m, "C1", plan);
    m.openCard("C1").setCopyWaiting("FAKE Work");
    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{0, 2, "", 0, 2000});
    QCoreApplication::processEvents();
    EXPECT_EQ(status("PRIVATE/A001.MOV"), "Waiting to copy");
    EXPECT_EQ(status("DCIM/100/IMG_0001.CR3"), "Waiting to copy");
    EXPECT_EQ(status("group|Unknown camera|2024-05-03|video"), "Copying \u00B7 0 of 1 copied");

    dropCardValue(m, "C1", &CardSession::dropCopyWaiting);
    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{1, 2, "A001.MOV", 0, 2000});
    QCoreApplication::processEvents();
    EXPECT_EQ(status("PRIVATE/A001.MOV"), "Copying\u2026") << "its turn came";
    EXPECT_EQ(status("DCIM/100/IMG_0001.CR3"), "Waiting to copy");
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

// A card of many clips, read down to the middle: a new check of the same rows
// (a clip found copied) leaves the table where the user scrolled it.
TEST_F(CardFileTableTest, ANewCheckLeavesTheTableWhereItWasScrolled) {
    using namespace CardFileTableCheck;
    AppModel& m = startWithCard();
    Check1Result r = smallCheck();
    r.files.clear();
    QStringList paths;
    for (int i = 1; i <= 300; ++i) {
        const QString path = QString("PRIVATE/C%1.MP4").arg(i, 4, 10, QChar('0'));
        r.files.push_back(file(path, "Cam A", "2024-05-03", MediaKind::video, Status::red, 1000, at(3, 9, 0)));
        paths << path;
    }
    r.groups = {group("Cam A", "2024-05-03", MediaKind::video, Status::red, paths, 300)};
    check("C1", r);
    CardFileTable table(m, record("C1"));
    show(table);
    QTreeView* t = table.table();
    t->expand(indexOf(table, "group|Cam A|2024-05-03|video"));
    t->scrollTo(indexOf(table, paths[150]), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const int scrolled = t->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    r.files[0].status = Status::green;
    r.files[0].matches = {tableLaunch + "/" + paths[0]};
    r.groups[0].red = 299;
    const int built = table.rebuilds();
    check("C1", r);
    ASSERT_GT(table.rebuilds(), built);
    QCoreApplication::processEvents();
    EXPECT_EQ(t->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(t->indexAt(QPoint(1, 1)), indexOf(table, paths[150]));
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

// Keyboards without a menu key: Shift+F10 opens the selected row's menu.
TEST_F(CardFileTableTest, ShiftF10OpensTheSelectedRowsMenu) {
    AppModel& m = startWithCard();
    check("C1", smallCheck());
    CardFileTable table(m, record("C1"));
    show(table);
    QTreeView* t = table.table();
    t->setFocus();
    clickRow(t, indexOf(table, "group|Cam A|2024-05-03|photo"));
    QTest::keyClick(t, Qt::Key_Down);
    ASSERT_EQ(table.selected(), QString("group|Unknown camera|2024-05-03|video")) << "picked by the keyboard";
    QTest::keyClick(t, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = table.findChild<QMenu*>("cardRowMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(runUntil([&] { return menu->isVisible(); }));
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) texts << a->text();
    }
    EXPECT_EQ(texts, (QStringList{"Open both in File Manager (this group)", "Don't count .MOV files like this…"}));
    menu->close();
}

// The Menu key opens the selected row's menu once, on that row, however the
// platform delivers the key; a row below the first, so that a menu a header's
// height too high would sit on the row above.
TEST_F(CardFileTableTest, TheMenuKeyOpensTheMenuOnTheSelectedRow) {
    using namespace row_menu_keys;
    AppModel& m = startWithCard();
    check("C1", smallCheck());
    CardFileTable table(m, record("C1"));
    show(table);
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    QTreeView* t = table.table();
    ASSERT_FALSE(t->isHeaderHidden());
    const QModelIndex row = indexOf(table, "group|Unknown camera|2024-05-03|video");
    clickRow(t, row);
    t->setFocus();
    ASSERT_EQ(table.selected(), QString("group|Unknown camera|2024-05-03|video"));
    expectEveryWayOpensOnTheRow(t, row, "cardRowMenu", [](QMenu* menu) {
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions().front()->text(), "Open both in File Manager (this group)") << "the row's own menu";
    });
}

// A row's menu as the table shows it, "--" for a separator: a group's "Open
// both" entry only when it is red, the file types after a separator only when
// something comes before them; no menu at all with nothing in it.
TEST_F(CardFileTableTest, RowMenusHaveNoLooseSeparators) {
    AppModel& m = startWithCard();
    check("C1", smallCheck());
    CardFileTable table(m, record("C1"));
    const auto listed = [&](const QString& id) -> std::optional<QStringList> {
        std::unique_ptr<QMenu> menu(table.menuFor(id, nullptr));
        if (!menu) return std::nullopt;
        QStringList out;
        for (QAction* a : menu->actions()) out << (a->isSeparator() ? QString("--") : a->text());
        return out;
    };
    const QString open = "Open both in File Manager (this group)";
    struct Case {
        const char* what;
        QString id;
        std::optional<QStringList> entries;
    };
    const Case cases[] = {
        {"a red group", "group|Cam A|2024-05-03|photo",
         QStringList{open, "--", "Don't count .CR3 files like this…", "Don't count .JPG files like this…"}},
        {"a file in a red group", "DCIM/100/IMG_0002.jpg", QStringList{open, "--", "Don't count .JPG files like this…"}},
        {"a green group", "group|Cam B|2024-05-03|sidecar", QStringList{"Don't count .XML files like this…"}},
        {"a file in a green group", "CLIPS/C0001.XML", QStringList{"Don't count .XML files like this…"}},
        {"a green group of files without extension", "group|Unknown camera|2024-05-04|other", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(listed(c.id), c.entries) << c.what;

    // No row of the table has a menu that starts or ends with a separator, or has two in a row.
    for (const CardRows::Row& group : table.rows()->rows()) {
        std::vector<QString> ids{group.id};
        for (const CardRows::Row& file : group.children) ids.push_back(file.id);
        for (const QString& id : ids) {
            const QStringList entries = listed(id).value_or(QStringList{});
            if (entries.isEmpty()) continue;
            EXPECT_NE(entries.front(), "--") << id.toStdString();
            EXPECT_NE(entries.back(), "--") << id.toStdString();
            for (qsizetype i = 1; i < entries.size(); ++i)
                EXPECT_FALSE(entries[i] == "--" && entries[i - 1] == "--") << id.toStdString();
        }
    }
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

// On real volumes: the card's clips have checked copies only on FAKE-WORK,
// and the card is checked against FAKE-SPARE, the drive picked for it. The
// card is safe, but its rows say where the copies are, never that they are on
// the drive that holds none of them.
TEST_F(CardFileTableTest, RowsOfFilesCopiedToAnotherDriveNameThatDrive) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    MountedVolume spare(space.volumeRoot(), "FAKE-SPARE", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(spare);
    fillCard(card.mountPoint(), 50000);
    for (int i = 1; i <= 3; ++i)
        write(work.mountPoint() + QStringLiteral("/Copies/CLIP%1.MOV").arg(i), bytes(50000, quint32(i)));
    const QString cardId = catalogueCardAndDrive(space.catalogPath(), card.mountPoint(), work.mountPoint());
    QString spareId;
    {
        Catalog c(space.catalogPath());
        spareId = catalogueVolume(c, spare.mountPoint(), DriveRole::working).uuid;
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    m.copyTargets().choose(spareId, cardId);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));
    const Check1Result& result = m.cards().values(&CardSession::check1).at(cardId);
    ASSERT_EQ(result.target, "FAKE-SPARE");
    ASSERT_EQ(result.redCount(), 0) << "the copies on FAKE-WORK are checked";

    CardFileTable table(m, record(cardId));
    show(table);
    QTreeView* t = table.table();
    ASSERT_EQ(t->model()->rowCount(), 1);
    const QModelIndex groupAt = t->model()->index(0, 0);
    EXPECT_EQ(groupAt.siblingAtColumn(3).data().toString(), "on FAKE-WORK");
    ASSERT_EQ(t->model()->rowCount(groupAt), 3);
    for (int i = 0; i < 3; ++i) {
        const QModelIndex clip = t->model()->index(i, 0, groupAt);
        EXPECT_EQ(clip.siblingAtColumn(3).data().toString(), "On FAKE-WORK") << i;
        EXPECT_EQ(clip.siblingAtColumn(3).data(CardRowsModel::StatusRole).toInt(), int(Status::green)) << i;
    }
}
