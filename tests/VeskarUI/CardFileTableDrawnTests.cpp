// The card page's file table in the main window, as drawn: the columns' widths
// and the cells' texts, light and dark.
#include "CardFileTableTest.h"

#include "Support/CellTip.h"
#include "Support/TextRecorder.h"

#include <QToolTip>

namespace {

// ---- The table in the main window, as drawn ----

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

// A cell cut with "…" is read whole from its tip, as a cut name is elsewhere
// in the window: a long clip name, and a long reason the clip is red. A cell
// drawn whole keeps the tip it has (a green file's copy, or none).
TEST_F(CardTableInWindow, ACutCellIsGivenWholeAsItsTip) {
    Check1Result r = smallCheck();
    const QString clip = "Wedding_of_Alexandra_and_Maximilian_Ceremony_Wide_Angle_Take_0001.MOV";
    r.files[3].path = "PRIVATE/M4ROOT/CLIP/" + clip;
    r.groups[1].files = {r.files[3].path};
    const QString why = "Same name on FAKE Work, but a different file: the copy there was changed after it was checked";
    r.files[3].note = why;
    AppModel& m = showing(r);
    MainView view(m);
    view.resize(1100, 700);
    view.show();
    QCoreApplication::processEvents();
    QTreeView* t = tableOf(view);
    ASSERT_NE(t, nullptr);
    CardFileTable& table = *fileTable(view);
    clickArrow(t, indexOf(table, "group|Unknown camera|2024-05-03|video"));
    clickArrow(t, indexOf(table, "group|Cam A|2024-05-03|photo"));
    QCoreApplication::processEvents();
    const auto tipAt = [&](const QModelIndex& at) { return cellTip(t, at); };
    // The cells without a tip first: a tip shown stays readable a while after it is hidden.
    const QModelIndex green = indexOf(table, "DCIM/100/IMG_0002.jpg");
    EXPECT_EQ(tipAt(green.siblingAtColumn(3)), QString());
    EXPECT_EQ(tipAt(green.siblingAtColumn(1)), QString());
    const QModelIndex cut = indexOf(table, r.files[3].path);
    EXPECT_EQ(tipAt(cut), Look::plainTip(clip));
    EXPECT_EQ(tipAt(cut.siblingAtColumn(3)), Look::plainTip(why));
    EXPECT_EQ(tipAt(green), Look::plainTip("On FAKE Work: " + tableLaunch + "/Photos/IMG_0002.jpg"));
    QToolTip::hideText();
}

}  // namespace
