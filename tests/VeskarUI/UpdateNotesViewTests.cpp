// The update notes' content over lists of notes: its size, title, body and
// "Got it", as the shell's notes window shows it.
#include "Appearance.h"
#include "Application.h"

#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/UpdateNotes/UpdateNotesView.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList texts(QWidget& in, const char* name) {
    QStringList out;
    for (QLabel* l : in.findChildren<QLabel*>(name)) out << l->text();
    return out;
}

TEST(UpdateNotesView, SizeTitleAndBodyFollowTheNotes) {
    ensureApplication();
    const UpdateNote fixes = UpdateNotes::fixes();
    const UpdateNote star{"sparkles", "Faster <b>copies</b>", "Copies start at once."};
    const struct {
        const char* name;
        std::vector<UpdateNote> notes;
        int height;
        QString title;
        QStringList rows;
        bool fixesText;
    } cases[] = {
        {"fixes only", {fixes}, 300, fixes.title, {}, true},
        {"fixes and another", {fixes, star}, 460, "What's new", {fixes.title, star.title}, false},
        {"none", {}, 460, "What's new", {}, false},
        {"one other", {star}, 460, "What's new", {star.title}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int closed = 0;
        UpdateNotesView view("1.21", c.notes, [&] { ++closed; });
        view.show();
        EXPECT_EQ(UpdateNotesView::heightFor(c.notes), c.height);
        EXPECT_EQ(view.size(), QSize(420, c.height));
        EXPECT_EQ(texts(view, "updatedTo"), QStringList{"UPDATED TO 1.21"});
        EXPECT_EQ(texts(view, "notesTitle"), QStringList{c.title});
        EXPECT_EQ(texts(view, "noteTitle"), c.rows);
        EXPECT_EQ(texts(view, "fixesDetail"), c.fixesText ? QStringList{fixes.detail} : QStringList{});
        EXPECT_TRUE(view.gotIt()->isDefault());
        QTest::mouseClick(view.gotIt(), Qt::LeftButton);
        EXPECT_EQ(closed, 1);
    }
}

// A long detail wraps inside its row; the view keeps its height.
TEST(UpdateNotesView, ALongDetailWrapsAtAFixedHeight) {
    ensureApplication();
    const QString longDetail = QString("Every word of this sentence goes on and on. ").repeated(6);
    UpdateNotesView view("1.21", {{"calendar", "Long", longDetail}}, [] {});
    view.show();
    auto* detail = view.findChild<QLabel*>("noteDetail");
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->wordWrap());
    EXPECT_LT(detail->width(), 420);
    EXPECT_GT(detail->height(), QFontMetrics(detail->font()).height() * 2);
    EXPECT_EQ(view.height(), 460);
}

// A note's title longer than its row, with spaces or with none to break it
// at, stays inside the view: it wraps, and one too long for its lines ends in "…".
TEST(UpdateNotesView, ALongNoteTitleStaysInsideTheView) {
    ensureApplication();
    for (const QString& long_ : {QString("Boards shared with clients now ").repeated(4), QString("Boards").repeated(20)}) {
        UpdateNotesView view("1.21", {{"calendar", long_, "Short."}}, [] {});
        view.show();
        QCoreApplication::processEvents();
        auto* title = qobject_cast<LineLimitedLabel*>(view.findChild<QLabel*>("noteTitle"));
        ASSERT_NE(title, nullptr) << "a label of one line cuts the title at the view's edge";
        EXPECT_LE(title->mapTo(&view, QPoint(title->width(), 0)).x(), view.width() - 30);
        EXPECT_GE(title->height(), title->heightForWidth(title->width()));
        const QStringList lines = title->shownLines(title->contentsRect().width());
        if (QString(lines.join("")).remove(u' ') != QString(long_).remove(u' ')) {
            EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << "cut without a word";
        }
    }
}

// "UPDATED TO" is drawn in the accent blue of the appearance in force, also
// after the desktop turns dark and back while the notes show: the light
// window's deep blue is hard to read on a dark one.
TEST(UpdateNotesView, TheVersionLineFollowsTheAppearance) {
    ensureApplication();
    QWidget holder;
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    holder.setPalette(light);
    auto* view = new UpdateNotesView("2.1", {UpdateNotes::fixes()}, [] {}, &holder);
    holder.show();
    const QLabel* updated = view->findChild<QLabel*>("updatedTo");
    ASSERT_NE(updated, nullptr);
    for (const QPalette* palette : {&light, &dark, &light}) {
        holder.setPalette(*palette);
        EXPECT_EQ(updated->palette().color(updated->foregroundRole()).name(), Look::accentBlue(*palette).name())
            << (palette == &dark ? "in dark" : "in light");
    }
}

}  // namespace
