#include "PlanningFixture.h"

#include "WendleCore/Board/Palette.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionSnap.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleUI/CallSheet/CallSheetItem.h"
#include "WendleUI/Canvas/CallSheets.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextEditor.h"
#include "WendleUI/Preview/PreviewCanvas.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"
#include "WendleUI/Small/WeekdayWarning.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

const QUuid& sheetSection() {
    static const QUuid section = id(81);
    return section;
}

BoardSection logisticsSection(TextMap text = {}, std::optional<std::vector<QString>> removed = std::nullopt) {
    BoardSection s(sheetSection(), SectionKind::logistics, QStringLiteral("Logistics"), {}, std::move(text));
    s.x = 100;
    s.y = 100;
    s.width = 760;
    s.height = 560;
    s.removedRows = std::move(removed);
    return s;
}

QStringList keysOf(const std::vector<CallSheetLayout::PlacedRow>& rows) {
    QStringList keys;
    for (const auto& r : rows) keys << r.row->key;
    return keys;
}

// A board with a logistics section and a note card, on a canvas in a window.
class CallSheetTest : public PlanningTest {
protected:
    static Board sheetBoard(BoardSection section) {
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections = {std::move(section)};
        b.scenes.clear();
        FreeCard note;
        note.id = id(90);
        note.kind = FreeKind::note;
        note.x = 1000;
        note.y = 100;
        b.free = {note};
        return b;
    }
    void open(BoardSection section) {
        const Board b = sheetBoard(std::move(section));
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {1400, 900});
        canvas->showBoard(b.id);
        canvas->activateWindow();
        canvas->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        settle();
        model->setZoom(1);
        model->setCamera({480, 380});
        settle();
    }
    CallSheetItem* sheet() const { return canvas->boardScene().callSheets().sheet(sheetSection()); }
    SectionTextEditor* editor() const { return canvas->boardScene().callSheets().editor(sheetSection()); }
    const CallSheetLayout::PlacedRow& row(const QString& key) const {
        const CallSheetLayout::PlacedRow* r = sheet()->row(key);
        EXPECT_NE(r, nullptr) << key.toStdString();
        return *r;
    }
    QPointF onLabel(const QString& key) const { return sheet()->mapToScene(row(key).labelRect().topLeft() + QPointF(30, 20)); }
    QPointF onValue(const QString& key) const { return sheet()->mapToScene(row(key).valueRect().topLeft() + QPointF(60, 20)); }
    void clickAt(QPointF scenePoint) { clickInScene(*canvas, scenePoint); }
    // A right click; the menu it opened, or none.
    QMenu* rightClickAt(QPointF scenePoint) {
        const QPoint at = canvas->mapFromScene(scenePoint);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas->viewport(), &event);
        settle();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QStringList titles(const QMenu& menu) {
        QStringList t;
        for (QAction* a : menu.actions()) t << a->text();
        return t;
    }
    static QAction* action(const QMenu& menu, const QString& text) {
        for (QAction* a : menu.actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    static void closeMenu(QMenu* menu) {
        if (menu) menu->close();
        settle();
    }
    const BoardSection& stored() const { return model->boardHandle(id(1))->sections.front(); }
    QByteArray boardsFile() const {
        QFile file(dir.path() + QStringLiteral("/store/boards.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QString text(const QString& key) const { return stored().text.count(key) ? stored().text.at(key) : QString(); }
    // A narrow, short sheet whose one written row holds `written`.
    void openNarrow(const QString& key, const QString& written) {
        BoardSection section = logisticsSection(TextMap{{key, written}});
        section.width = 360;
        section.height = 200;
        open(section);
    }
    // The sheet as it paints itself on white.
    QImage drawnSheet() const {
        QImage drawn(sheet()->boundingRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        QPainter p(&drawn);
        QStyleOptionGraphicsItem option;
        sheet()->paint(&p, &option, nullptr);
        return drawn;
    }
    static int inkIn(const QImage& drawn, const QRectF& area) {
        int inked = 0;
        for (int y = int(area.top()); y < int(area.bottom()); ++y)
            for (int x = int(area.left()); x < int(area.right()); ++x) inked += qGray(drawn.pixel(x, y)) < 200;
        return inked;
    }

    // A day line ten days after the board was made, named by the weekday after its own.
    QString wrongWeekday() const {
        const QDate day = model->boardHandle(id(1))->created.toQDateTime().toLocalTime().date().addDays(10);
        return QLocale(QLocale::English).toString(day.addDays(1), QStringLiteral("ddd")) + QLatin1Char(' ') +
               QLocale(QLocale::English).toString(day, QStringLiteral("d MMM"));
    }

    std::unique_ptr<BoardCanvas> canvas;
};

}  // namespace

TEST_F(CallSheetTest, FiveRowsWithHintsAndEveryRowDeletedShowsTheWayBack) {
    open(logisticsSection());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(keysOf(sheet()->rows()), (QStringList{"days", "location", "talent", "kit", "tone"}));
    // The rows fill the section: the last ends at its bottom, none runs past it.
    EXPECT_DOUBLE_EQ(sheet()->rows().back().rect.bottom(), sheet()->boundingRect().bottom());
    // The days hint is two lines: its row is taller than the one-line kit row's natural height.
    const double dayHint = CallSheetLayout::textHeight(callSheetRow("days")->hint, CallSheetLayout::valueFont(), 400);
    const double oneLine = CallSheetLayout::textHeight(QStringLiteral("Kit"), CallSheetLayout::valueFont(), 400);
    EXPECT_GT(dayHint, 2 * oneLine);

    // Deleting in any order: the bring-back menu lists the rows in table order.
    for (const char* key : {"tone", "days", "kit", "location"}) model->sections().removeRow(key, sheetSection(), id(1));
    settle();
    EXPECT_EQ(keysOf(sheet()->rows()), QStringList{"talent"});
    QMenu* menu = rightClickAt(onLabel("talent"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titles(*menu), (QStringList{"Delete Talent Row\u2026", "Bring back a row"}));
    closeMenu(menu);
    model->sections().removeRow("talent", sheetSection(), id(1));
    settle();
    EXPECT_TRUE(sheet()->rows().empty());
    menu = rightClickAt(sheet()->mapToScene(sheet()->boundingRect().center()));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(titles(*menu), QStringList{"Bring back a row"});
    QMenu* back = menu->actions().front()->menu();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(titles(*back), (QStringList{"Shoot days", "Locations", "Talent", "Kit", "Tone"}));
    action(*back, QStringLiteral("Kit"))->trigger();
    closeMenu(menu);
    EXPECT_EQ(keysOf(sheet()->rows()), QStringList{"kit"});
}

TEST_F(CallSheetTest, UnknownDeletedKeysChangeNothingAndTheNextRowLosesItsRule) {
    open(logisticsSection({}, std::vector<QString>{"days", "body"}));
    EXPECT_EQ(keysOf(sheet()->rows()), (QStringList{"location", "talent", "kit", "tone"}));
    EXPECT_DOUBLE_EQ(sheet()->rows().front().rect.top(), 0);  // the first shown row: no rule above it
    QMenu* menu = rightClickAt(onLabel("kit"));
    ASSERT_NE(menu, nullptr);
    QMenu* back = action(*menu, QStringLiteral("Bring back a row"))->menu();
    EXPECT_EQ(titles(*back), QStringList{"Shoot days"});
    closeMenu(menu);
}

TEST_F(CallSheetTest, LabelPicksValueTypesAndPickingDropsTheCards) {
    open(logisticsSection());
    model->setSelection(id(90));
    model->setMarked({id(90)});
    settle();
    clickAt(onLabel("kit"));
    EXPECT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "kit", false}));
    EXPECT_TRUE(row("kit").picked);
    EXPECT_FALSE(model->selection());
    EXPECT_FALSE(model->editing());
    EXPECT_TRUE(model->marked().empty());
    EXPECT_EQ(editor(), nullptr);

    clickAt(onValue("kit"));
    EXPECT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "kit", true}));
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(canvas.get(), QStringLiteral("Red scarf"));
    settle();
    EXPECT_EQ(text("kit"), QStringLiteral("Red scarf"));
    SectionTextEditor* typing = editor();
    clickAt(onValue("kit"));  // typing goes on in the same editor
    EXPECT_EQ(editor(), typing);
    EXPECT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "kit", true}));
    QTest::keyClick(canvas.get(), Qt::Key_End);
    QTest::keyClicks(canvas.get(), QStringLiteral(", boots"));
    settle();
    EXPECT_EQ(text("kit"), QStringLiteral("Red scarf, boots"));
    clickAt(onLabel("kit"));  // the label closes the editor and keeps the row picked
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "kit", false}));
    EXPECT_EQ(row("kit").value, QStringLiteral("Red scarf, boots"));
}

TEST_F(CallSheetTest, DeletingAWrittenRowAsksFirstAndUndoBringsItBack) {
    open(logisticsSection({{"tone", QStringLiteral("Raw")}}));
    // An empty row goes at once.
    QMenu* menu = rightClickAt(onLabel("kit"));
    ASSERT_NE(menu, nullptr);
    action(*menu, QStringLiteral("Delete Kit Row\u2026"))->trigger();
    closeMenu(menu);
    EXPECT_EQ(keysOf(sheet()->rows()), (QStringList{"days", "location", "talent", "tone"}));
    EXPECT_FALSE(model->sections().askDeleteRow());
    // A written one asks first, and is picked meanwhile.
    menu = rightClickAt(onLabel("tone"));
    ASSERT_NE(menu, nullptr);
    action(*menu, QStringLiteral("Delete Tone Row\u2026"))->trigger();
    closeMenu(menu);
    EXPECT_EQ(model->sections().askDeleteRow(), (ActiveBox{sheetSection(), "tone", false}));
    EXPECT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "tone", false}));
    EXPECT_TRUE(sheet()->row("tone"));
    model->sections().removeRow("tone", sheetSection(), id(1));  // the question's Delete
    settle();
    EXPECT_FALSE(sheet()->row("tone"));
    EXPECT_FALSE(model->activeBox());
    model->undo();
    settle();
    ASSERT_NE(sheet()->row("tone"), nullptr);
    EXPECT_EQ(row("tone").value, QStringLiteral("Raw"));
    model->undo();
    settle();
    EXPECT_TRUE(sheet()->row("kit"));
}

TEST_F(CallSheetTest, DayLinesBecomeCellsWithTheWeekdayWarningOnlyWhileEditable) {
    open(logisticsSection());
    CallSheetLayout::Facts facts;
    facts.section = stored();
    struct Case {
        const char* text;
        std::vector<std::pair<QString, QString>> cells;
    };
    const Case cases[] = {
        {"  Wed 18 Nov \u00B7 call 5:10 am  \n\nThu 19 Nov", {{"Wed 18 Nov", "Call 5:10 am"}, {"Thu 19 Nov", ""}}},
        {"Fri 20 Nov \u00B7 call 6 am \u00B7 studio 2", {{"Fri 20 Nov", "Call 6 am \u00B7 studio 2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::pair<QString, QString>> got;
        for (const auto& cell : CallSheetLayout::dayCells(QString::fromUtf8(c.text), 500, facts))
            got.emplace_back(cell.title, cell.detail);
        EXPECT_EQ(got, c.cells);
    }
    // Columns at least 130 wide, 20 apart: 500 points hold three side by side.
    const auto three = CallSheetLayout::dayCells(QStringLiteral("Mon 1 Jun\nTue 2 Jun\nWed 3 Jun\nThu 4 Jun"), 500, facts);
    ASSERT_EQ(three.size(), 4u);
    EXPECT_EQ(three[1].rect.top(), three[0].rect.top());
    EXPECT_GE(three[1].rect.left(), three[0].rect.right() + 20);
    EXPECT_GT(three[3].rect.top(), three[0].rect.bottom());
    // A weekday its date does not fall on: the warning shows on the board, never for clients.
    const QString wrong = wrongWeekday();
    facts.created = model->boardHandle(id(1))->created;
    EXPECT_TRUE(CallSheetLayout::dayCells(wrong, 500, facts).front().warning);
    facts.readOnly = true;
    EXPECT_FALSE(CallSheetLayout::dayCells(wrong, 500, facts).front().warning);
}

TEST_F(CallSheetTest, ClientsSeeWhatTheStudioAllows) {
    const QString talent = QStringLiteral("Mia Chen \u00B7 lead \u00B7 size 10");
    struct Case {
        const char* name;
        bool showShootDays, showTalentSizes;
        TextMap text;
        QStringList rows;
        QString talent;
    };
    const Case cases[] = {
        {"days hidden", false, false, {{"days", "Wed 18 Nov"}, {"talent", talent}}, {"talent"}, "Mia Chen \u00B7 lead"},
        {"days shown", true, false, {{"days", "Wed 18 Nov"}, {"talent", talent}}, {"days", "talent"}, "Mia Chen \u00B7 lead"},
        {"sizes shown", true, true, {{"talent", talent}}, {"talent"}, talent},
        {"sizes only", true, false, {{"talent", "Size 10 \u00B7 EU 42"}, {"kit", "Boots"}}, {"kit"}, ""},
        {"blank row", true, false, {{"tone", " \n \n"}, {"kit", "Boots"}}, {"kit"}, ""},
        {"nothing left", true, false, {}, {}, ""},
    };
    open(logisticsSection());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->studio().updateSettings([&](StudioSettings& s) {
            s.showShootDays = c.showShootDays;
            s.showTalentSizes = c.showTalentSizes;
        });
        Board shown = *model->boardHandle(id(1));
        shown.sections.front().text = c.text;
        BoardScene sheetScene(*model);
        sheetScene.showSheet(std::make_shared<const Board>(shown));
        const CallSheetItem* readOnly = sheetScene.callSheets().sheet(sheetSection());
        ASSERT_NE(readOnly, nullptr);
        EXPECT_EQ(keysOf(readOnly->rows()), c.rows);
        if (const auto* r = readOnly->row("talent")) {
            EXPECT_EQ(r->value, c.talent);
        }
        bool toEditor = false;
        EXPECT_FALSE(sheetScene.callSheets().press(readOnly->mapToScene(readOnly->boundingRect().center()), toEditor));
        EXPECT_EQ(sheetScene.callSheets().menu(sheetSection(), "kit", nullptr), nullptr);
    }
}

TEST(CallSheetLabel, TintFollowsTheSheetFill) {
    const CanvasLook light{false};
    // The palette's fills are light; a colour of the user's own can be dark.
    const QString dark = QStringLiteral("#2B3440"), pale = QStringLiteral("sand");
    struct Case {
        const char* name;
        std::optional<QString> fill;
        std::optional<QColor> tint;
    };
    const Case cases[] = {
        {"none", Palette::noCard, std::nullopt},
        {"no fill", std::nullopt, light.muted()},
        {"dark swatch", dark, QColor(255, 255, 255, 15)},
        {"light swatch", pale, QColor(0, 0, 0, 10)},
        {"unknown key", QStringLiteral("mauve-ish"), QColor(0, 0, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSection s(id(5), SectionKind::logistics, QStringLiteral("Logistics"));
        if (c.fill) s.fills = TextMap{{QStringLiteral("sheet"), *c.fill}};
        EXPECT_EQ(CallSheetLayout::labelTint(s, light.muted()), c.tint);
    }
}

// Escape ends a row's typing from inside the row's own editor: the words stay
// and the editor goes once its key press is over.
TEST_F(CallSheetTest, EscapeEndsTheTypingOfARow) {
    open(logisticsSection());
    clickAt(onValue("talent"));
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(canvas.get(), QStringLiteral("Ann"));
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(row("talent").typing);
    EXPECT_EQ(text("talent"), QStringLiteral("Ann"));
    QTest::keyClicks(canvas.get(), QStringLiteral("x"));
    settle();
    EXPECT_EQ(text("talent"), QStringLiteral("Ann"));
}

TEST_F(CallSheetTest, AShortSectionGrowsWhileALongTalentListIsTyped) {
    BoardSection section = logisticsSection();
    section.height = 200;
    open(section);
    const double before = canvas->boardScene().sectionItem(sheetSection())->frame().height();
    clickAt(onValue("talent"));
    ASSERT_NE(editor(), nullptr);
    for (int i = 0; i < 8; ++i) {
        QTest::keyClicks(canvas.get(), QStringLiteral("Person %1 \u00B7 extra").arg(i));
        QTest::keyClick(canvas.get(), Qt::Key_Return);
    }
    settle();
    EXPECT_TRUE(text("talent").startsWith(QStringLiteral("Person 0")));
    const double after = canvas->boardScene().sectionItem(sheetSection())->frame().height();
    EXPECT_GT(after, before);
    for (const auto& r : sheet()->rows()) EXPECT_LE(r.rect.bottom(), sheet()->boundingRect().bottom() + 0.01) << r.row->key.toStdString();
    // The editor with its empty line below the words stays inside the talent row.
    const QRectF typed = editor()->mapRectToParent(editor()->boundingRect());
    EXPECT_LE(typed.bottom(), row("talent").rect.bottom() + 0.01);
}

// Day lines show as a grid once the typing ends, a cell of two lines each in a
// narrow section: taller than the text typed. The section already holds them,
// on the board and so on every page it is printed on.
TEST_F(CallSheetTest, ANarrowSectionHoldsItsDaysOnceTheTypingEnds) {
    BoardSection section = logisticsSection();
    section.width = 360;
    section.height = 200;
    open(section);
    clickAt(onValue("days"));
    ASSERT_NE(editor(), nullptr);
    for (int day = 1; day <= 6; ++day) {
        QTest::keyClicks(canvas.get(), QStringLiteral("%1 Jun \u00B7 call 6 am \u00B7 studio %1").arg(day));
        QTest::keyClick(canvas.get(), Qt::Key_Return);
    }
    settle();
    ASSERT_TRUE(text("days").startsWith(QStringLiteral("1 Jun")));
    clickAt(onLabel("kit"));
    ASSERT_EQ(editor(), nullptr);
    ASSERT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "kit", false}));
    const auto& days = row("days");
    const QRectF words = days.wordsRect();
    const auto cells = CallSheetLayout::dayCells(days.value, words.width(), sheet()->shown().facts);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_LE(words.top() + cells.back().rect.bottom(), days.rect.bottom() + 0.01);
    for (const auto& r : sheet()->rows()) EXPECT_LE(r.rect.bottom(), sheet()->boundingRect().bottom() + 0.01) << r.row->key.toStdString();
}

// A section its rows fill exactly (it grew to a long talent list): a row
// brought back makes room for itself instead of running past the bottom, and
// Undo takes the row and the room away together.
TEST_F(CallSheetTest, ARowBroughtBackIntoAFullSectionIsNotCutOff) {
    BoardSection section = logisticsSection({}, std::vector<QString>{"kit", "tone"});
    section.height = 200;
    open(section);
    clickAt(onValue("talent"));
    ASSERT_NE(editor(), nullptr);
    for (int i = 0; i < 10; ++i) {
        QTest::keyClicks(canvas.get(), QStringLiteral("Person %1 \u00B7 lead").arg(i));
        QTest::keyClick(canvas.get(), Qt::Key_Return);
    }
    clickAt(onLabel("location"));
    ASSERT_EQ(editor(), nullptr);
    const double grown = canvas->boardScene().sectionItem(sheetSection())->frame().height();

    for (const char* label : {"Kit", "Tone"}) {
        QMenu* menu = rightClickAt(onLabel("location"));
        ASSERT_NE(menu, nullptr);
        QMenu* back = action(*menu, QStringLiteral("Bring back a row"))->menu();
        ASSERT_NE(back, nullptr);
        action(*back, QString::fromLatin1(label))->trigger();
        closeMenu(menu);
    }
    ASSERT_EQ(keysOf(sheet()->rows()), (QStringList{"days", "location", "talent", "kit", "tone"}));
    for (const auto& r : sheet()->rows()) EXPECT_LE(r.rect.bottom(), sheet()->boundingRect().bottom() + 0.01) << r.row->key.toStdString();

    model->undo();
    model->undo();
    settle();
    EXPECT_EQ(keysOf(sheet()->rows()), (QStringList{"days", "location", "talent"}));
    EXPECT_DOUBLE_EQ(canvas->boardScene().sectionItem(sheetSection())->frame().height(), grown);
}

// Made narrower by its corner, a filled call sheet wraps its rows onto more
// lines: the section grows to hold them (on the board and so on every page it
// is printed on), and Undo brings back its width and its height together.
TEST_F(CallSheetTest, ANarrowedCallSheetGrowsToItsWrappedRows) {
    const QString place = QStringLiteral("Harbour warehouse, 14 Quay Street \u00B7 permit from the port office \u00B7 park behind");
    open(logisticsSection(TextMap{{QStringLiteral("location"), place + "\n" + place + "\n" + place},
                                  {QStringLiteral("talent"), QStringLiteral("Ann Berg \u00B7 lead \u00B7 M\nTom Lind \u00B7 dancer \u00B7 L")},
                                  {QStringLiteral("kit"), QStringLiteral("Two jackets, the blue bottle, a folding table and the long lens")}}));
    const Rect before = sectionFrames(model->boardHandle(id(1))->sections, *model->boardHandle(id(1))).value(sheetSection());
    ASSERT_EQ(before, Rect(100, 100, 760, 560));
    ASSERT_LE(sheet()->rows().back().rect.bottom(), sheet()->boundingRect().bottom() + 0.01);

    const QPointF corner = canvas->viewportPoint({before.maxX() + 2, before.maxY() + 2});
    const QPointF to = corner - QPointF(460, 0);
    dragInViewport(*canvas, corner, to);

    ASSERT_EQ(stored().width, 300);
    EXPECT_GT(*stored().height, 560);
    EXPECT_DOUBLE_EQ(canvas->boardScene().sectionItem(sheetSection())->frame().height(), *stored().height);
    for (const auto& r : sheet()->rows()) EXPECT_LE(r.rect.bottom(), sheet()->boundingRect().bottom() + 0.01) << r.row->key.toStdString();
    const Board narrowed = *model->boardHandle(id(1));

    model->undo();
    settle();
    EXPECT_EQ(stored().width, 760);
    EXPECT_EQ(stored().height, 560);
    EXPECT_DOUBLE_EQ(canvas->boardScene().sectionItem(sheetSection())->frame().height(), 560);
    model->redo();
    settle();
    EXPECT_EQ(*model->boardHandle(id(1)), narrowed);
}

// A call sheet grown past the default height to a long talent list keeps its
// rows when "Put sections back in a row" gives every section its default size.
TEST_F(CallSheetTest, SectionsPutBackInTheirRowKeepACallSheetsRows) {
    QStringList people;
    for (int i = 0; i < 40; ++i) people << QStringLiteral("Person %1 \u00B7 extra").arg(i);
    BoardSection section = logisticsSection(TextMap{{QStringLiteral("talent"), people.join('\n')}});
    section.height = 2000;
    open(section);
    ASSERT_LE(sheet()->rows().back().rect.bottom(), sheet()->boundingRect().bottom() + 0.01);

    std::unique_ptr<QMenu> menu(canvas->sectionMenu(sheetSection(), nullptr));
    ASSERT_NE(menu, nullptr);
    action(*menu, CanvasWords::sectionsBackInRow())->trigger();
    settle();
    EXPECT_FALSE(stored().x);
    EXPECT_FALSE(stored().width);
    for (const auto& r : sheet()->rows()) EXPECT_LE(r.rect.bottom(), sheet()->boundingRect().bottom() + 0.01) << r.row->key.toStdString();

    model->undo();
    settle();
    EXPECT_EQ(stored().height, 2000);
    EXPECT_EQ(stored().x, 100);
}

// A board whose call sheet came back at the default size (put back in a row on
// the other computer, or so in its file) shows every row when it is opened.
TEST_F(CallSheetTest, ACallSheetOpenedShorterThanItsRowsShowsThemAll) {
    QStringList people;
    for (int i = 0; i < 40; ++i) people << QStringLiteral("Person %1 \u00B7 extra").arg(i);
    BoardSection section = logisticsSection(TextMap{{QStringLiteral("talent"), people.join('\n')}});
    section.x.reset();
    section.y.reset();
    section.width.reset();
    section.height.reset();
    open(section);
    ASSERT_NE(sheet(), nullptr);
    for (const auto& r : sheet()->rows()) EXPECT_LE(r.rect.bottom(), sheet()->boundingRect().bottom() + 0.01) << r.row->key.toStdString();
    EXPECT_GT(stored().height.value_or(0), 800);
    EXPECT_FALSE(stored().x);  // still in its row
    EXPECT_FALSE(model->canUndo());  // nothing the user did
}

// While its corner is dragged, the call sheet's rows take each width the
// corner gives; the board keeps its size until the corner is let go, and one
// Undo then brings it back (each case starts from there).
TEST_F(CallSheetTest, TheRowsFollowTheCornerWhileItIsDragged) {
    struct Case {
        const char* name;
        double by, width;
    };
    const Case cases[] = {{"wider", 240, 1000}, {"narrower", -300, 460}};
    open(logisticsSection(TextMap{{QStringLiteral("kit"), QStringLiteral("Two jackets, the blue bottle and the long lens")}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF corner = canvas->viewportPoint({862, 662});
        double live = 0;
        dragInViewport(*canvas, corner, corner + QPointF(c.by, 0), [&] {
            live = canvas->boardScene().sectionItem(sheetSection())->frame().width();
            EXPECT_DOUBLE_EQ(sheet()->boundingRect().width(), live);
            for (const auto& r : sheet()->rows()) EXPECT_DOUBLE_EQ(r.rect.right(), live) << r.row->key.toStdString();
            EXPECT_EQ(stored().width, 760);
            EXPECT_FALSE(model->canUndo());
        });
        EXPECT_DOUBLE_EQ(live, c.width);
        EXPECT_EQ(stored().width, c.width);
        EXPECT_DOUBLE_EQ(sheet()->boundingRect().width(), c.width);
        model->undo();
        settle();
        EXPECT_EQ(stored().width, 760);
        EXPECT_EQ(stored().height, 560);
        EXPECT_FALSE(model->canUndo());
        EXPECT_DOUBLE_EQ(sheet()->boundingRect().width(), 760);
    }
}

// A client's preview of a call sheet stored shorter than the rows they see
// shows them all on a page that holds the taller section, and writes nothing:
// the board, its undo and its file stay as they were.
TEST_F(CallSheetTest, AClientsPreviewOfAShortCallSheetShowsEveryRow) {
    QStringList people;
    for (int i = 0; i < 40; ++i) people << QStringLiteral("Person %1 \u00B7 extra").arg(i);
    BoardSection section = logisticsSection(TextMap{{QStringLiteral("talent"), people.join('\n')}, {QStringLiteral("kit"), QStringLiteral("Boots")}});
    section.height = 300;
    WendleModel& m = makeModel({sheetBoard(section)});
    settle();
    const Board before = *m.boardHandle(id(1));
    const QByteArray file = boardsFile();

    PreviewCanvas preview(m);
    showAt(preview, {1200, 900});
    preview.showBoard(id(1), {});
    settle();
    ASSERT_NE(preview.sheet(), nullptr);
    const BoardScene& scene = preview.sheet()->scene();
    const CallSheetItem* shown = scene.callSheets().sheet(sheetSection());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(keysOf(shown->rows()), (QStringList{"talent", "kit"}));
    for (const auto& r : shown->rows()) EXPECT_LE(r.rect.bottom(), shown->boundingRect().bottom() + 0.01) << r.row->key.toStdString();
    const QRectF frame = scene.sectionItem(sheetSection())->frame();
    EXPECT_GT(frame.height(), 300);
    EXPECT_GE(preview.sheet()->page().bottom(), frame.bottom() + SheetLayout::bottomMargin);

    EXPECT_EQ(*m.boardHandle(id(1)), before);
    EXPECT_FALSE(m.canUndo());
    EXPECT_EQ(boardsFile(), file);
}

// A board away on the other computer shows a call sheet stored shorter than
// its rows as tall as them, and the whole board can be scrolled to its last
// row; nothing is written to the board, its undo or its file. Taken back, the
// section grows to its rows on the board as any section opened short does.
TEST_F(CallSheetTest, ABoardAwayShowsEveryRowOfAShortCallSheet) {
    QStringList people;
    for (int i = 0; i < 40; ++i) people << QStringLiteral("Person %1 \u00B7 extra").arg(i);
    BoardSection section = logisticsSection(TextMap{{QStringLiteral("talent"), people.join('\n')}});
    section.height = 300;
    const Board b = sheetBoard(section);
    WendleModel& m = makeModel({b});
    m.handoff().setAway(b.id, BoardAway{Date::now()});
    settle();
    ASSERT_TRUE(m.isAway(b.id));
    const Board before = *m.boardHandle(b.id);
    const QByteArray file = boardsFile();

    m.setScreen(WendleModel::Screen::board(b.id));
    canvas = std::make_unique<BoardCanvas>(m);
    showAt(*canvas, {1400, 900});
    canvas->showBoard(b.id);
    settle();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(keysOf(sheet()->rows()), (QStringList{"days", "location", "talent", "kit", "tone"}));
    for (const auto& r : sheet()->rows()) EXPECT_LE(r.rect.bottom(), sheet()->boundingRect().bottom() + 0.01) << r.row->key.toStdString();
    const QRectF frame = canvas->boardScene().sectionItem(sheetSection())->frame();
    EXPECT_GT(frame.height(), 300);
    EXPECT_EQ(frame.topLeft(), QPointF(100, 100));
    EXPECT_GE(canvas->boardScene().sceneRect().bottom(), frame.bottom());
    EXPECT_EQ(*m.boardHandle(b.id), before);
    EXPECT_FALSE(m.canUndo());
    EXPECT_EQ(boardsFile(), file);

    m.handoff().setAway(b.id, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return stored().height > 300; }));
    EXPECT_FALSE(m.canUndo());
    for (const auto& r : sheet()->rows()) EXPECT_LE(r.rect.bottom(), sheet()->boundingRect().bottom() + 0.01) << r.row->key.toStdString();
}

// A day line longer than its cell's column (the unit base written after the
// call time) wraps inside the cell as the other rows' words do, instead of
// being cut short: every word of it shows, and the row holds it.
TEST_F(CallSheetTest, ALongDayLineWrapsInsideItsCell) {
    const QString day = QStringLiteral("21 Nov \u00B7 call 5:10 am \u00B7 unit base at the harbour warehouse car park, gate B");
    openNarrow(QStringLiteral("days"), day);
    const CallSheetLayout::PlacedRow& days = row("days");
    const QRectF words = days.wordsRect();
    const auto cells = CallSheetLayout::dayCells(days.value, words.width(), sheet()->shown().facts);
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_FALSE(cells.front().warning);
    const QRectF cell = cells.front().rect.translated(words.topLeft());
    const double title = QFontMetricsF(CallSheetLayout::dayFont()).height();
    const double detail = QFontMetricsF(CallSheetLayout::dayDetailFont()).height();
    EXPECT_GE(cell.height(), title + 1 + 2 * detail);
    EXPECT_LE(cell.bottom(), days.rect.bottom() + 0.01);
    for (const auto& r : sheet()->rows()) EXPECT_LE(r.rect.bottom(), sheet()->boundingRect().bottom() + 0.01) << r.row->key.toStdString();
    // The detail's second line is drawn.
    EXPECT_GT(inkIn(drawnSheet(), QRectF(cell.left(), cell.top() + title + 1 + detail, cell.width(), detail)), 0);
}

// The weekday warning under a day cell is wider than the cell's column on a
// sheet of the default width: it wraps onto the lines it needs, inside the
// cell and its row, instead of being cut short before the weekday it names.
TEST_F(CallSheetTest, AWeekdayWarningWrapsInsideItsCell) {
    open(logisticsSection());
    const QString day = wrongWeekday() + QStringLiteral(" \u00B7 call 6 am");
    model->update(id(1), [&](Board& b) { b.sections.front().text[QStringLiteral("days")] = day; });
    settle();
    const CallSheetLayout::PlacedRow& days = row("days");
    const QRectF words = days.wordsRect();
    const auto cells = CallSheetLayout::dayCells(days.value, words.width(), sheet()->shown().facts);
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_TRUE(cells.front().warning);
    const CallSheetLayout::DayCell& cell = cells.front();
    const QFontMetricsF warning(WeekdayWarning::font());
    ASSERT_GT(warning.horizontalAdvance(WeekdayWarning(*cell.warning).shown()), cell.rect.width());
    const QRectF at = cell.rect.translated(words.topLeft());
    const double warningTop = at.top() + cell.titleHeight + 1 + cell.detailHeight + 3;
    EXPECT_GE(at.bottom(), warningTop + 2 * warning.height());
    EXPECT_LE(at.bottom(), days.rect.bottom() + 0.01);
    // The warning's second line is drawn inside the cell.
    EXPECT_GT(inkIn(drawnSheet(), QRectF(at.left(), warningTop + warning.height() + 2, at.width(), warning.height() - 2)), 0);
}

// A section sized down to its narrowest leaves its days less room than one
// column of cells would like: the one column takes the room there is, the
// day lines wrapping inside it, instead of running past the section's edge
// and being cut off there.
TEST_F(CallSheetTest, DayCellsOfTheNarrowestSectionStayInsideIt) {
    BoardSection section = logisticsSection(TextMap{{QStringLiteral("days"),
                                                     QStringLiteral("Wed 18 Nov \u00B7 call 5:10 am \u00B7 studio 2")}});
    section.width = SectionSnap::kMinWidth;
    open(section);
    const CallSheetLayout::PlacedRow& days = row("days");
    const QRectF words = days.wordsRect();
    ASSERT_LT(words.width(), CallSheetLayout::dayColumn);
    const auto cells = CallSheetLayout::dayCells(days.value, words.width(), sheet()->shown().facts);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_LE(cells.front().rect.right(), words.width() + 0.01);
    const QRectF cell = cells.front().rect.translated(words.topLeft());
    EXPECT_LE(cell.bottom(), days.rect.bottom() + 0.01);
    // Nothing right of the words' column, and the cell's words drawn.
    const QImage drawn = drawnSheet();
    EXPECT_EQ(inkIn(drawn, QRectF(words.right() + 1, days.rect.top() + 3, days.rect.right() - words.right() - 3, days.rect.height() - 6)), 0);
    EXPECT_GT(inkIn(drawn, cell.intersected(words)), 0);
}

// A link pasted as a location has no place to break: it wraps inside the
// value cell as it did in the editor, the row growing to hold it, instead of
// running past the cell and being cut at the card's edge.
TEST_F(CallSheetTest, ALinkWiderThanItsCellWrapsInsideIt) {
    const QString link = QStringLiteral("https://maps.example.com/place/Harbour+Warehouse+Gate+B/@-33.8688197,151.2092955,17z");
    openNarrow(QStringLiteral("location"), link);
    const CallSheetLayout::PlacedRow& location = row("location");
    const QRectF words = location.wordsRect();
    const double line = QFontMetricsF(CallSheetLayout::valueFont()).height();
    ASSERT_GT(QFontMetricsF(CallSheetLayout::valueFont()).horizontalAdvance(link), 2 * words.width());
    EXPECT_GE(CallSheetLayout::textHeight(link, CallSheetLayout::valueFont(), words.width()), 3 * line);
    EXPECT_GE(location.rect.height(), 2 * CallSheetLayout::valueInset + 3 * line);
    // Nothing right of the words' column, and the link's third line drawn.
    const QImage drawn = drawnSheet();
    EXPECT_EQ(inkIn(drawn, QRectF(words.right() + 1, words.top(), location.rect.right() - words.right() - 3, 3 * line)), 0);
    EXPECT_GT(inkIn(drawn, QRectF(words.left(), words.top() + 2 * line, words.width(), line)), 0);
}

// The menu key on a picked row opens that row's menu at its label, as a
// secondary click there does: its delete and the rows to bring back, not the
// board's own menu.
TEST_F(CallSheetTest, TheMenuKeyOpensThePickedRowsMenu) {
    open(logisticsSection({}, std::vector<QString>{QStringLiteral("tone")}));
    clickAt(onLabel("kit"));
    ASSERT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "kit", false}));
    QTest::keyClick(canvas.get(), Qt::Key_Menu);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titles(*menu), (QStringList{QStringLiteral("Delete Kit Row\u2026"), QStringLiteral("Bring back a row")}));
    const QRect label = canvas->mapFromScene(sheet()->mapRectToScene(row("kit").labelRect())).boundingRect();
    EXPECT_TRUE(label.contains(canvas->viewport()->mapFromGlobal(menu->pos()))) << "at the row's label";
    action(*menu, QStringLiteral("Delete Kit Row\u2026"))->trigger();
    closeMenu(menu);
    EXPECT_EQ(keysOf(sheet()->rows()), (QStringList{"days", "location", "talent"}));
}

// With every row deleted there is no row to pick: Tab picks the section, and
// the menu key then opens what a secondary click on the empty sheet does, so
// the rows come back without a mouse.
TEST_F(CallSheetTest, TheMenuKeyBringsBackARowOfASheetWithEveryRowDeleted) {
    std::vector<QString> all;
    for (const CallSheetRow& r : callSheetRows()) all.push_back(r.key);
    open(logisticsSection({}, all));
    ASSERT_TRUE(sheet()->rows().empty());
    QTest::keyClick(canvas.get(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(model->pickedSection(), sheetSection());
    QTest::keyClick(canvas.get(), Qt::Key_Menu);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(titles(*menu), QStringList{QStringLiteral("Bring back a row")});
    const QRect drawn = canvas->mapFromScene(sheet()->sceneBoundingRect()).boundingRect();
    EXPECT_TRUE(drawn.contains(canvas->viewport()->mapFromGlobal(menu->pos()))) << "on the sheet";
    QMenu* back = menu->actions().front()->menu();
    ASSERT_NE(back, nullptr);
    action(*back, QStringLiteral("Talent"))->trigger();
    closeMenu(menu);
    EXPECT_EQ(keysOf(sheet()->rows()), QStringList{"talent"});
}

// The rows are stops on the keyboard's way through the board, after the
// section's strip: Tab picks them in turn (outlined as a picked row is),
// Return types in the one picked, and Shift+Tab goes back, from the card
// after the sheet to its last row, from its first row to the section.
TEST_F(CallSheetTest, TabPicksTheRowsInTurnAndReturnTypesInOne) {
    open(logisticsSection({}, std::vector<QString>{QStringLiteral("kit")}));
    const auto tab = [&](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(canvas.get(), Qt::Key_Tab, modifiers);
        settle();
    };
    const auto picked = [&](const char* key) { return ActiveBox{sheetSection(), key, false}; };
    tab();
    EXPECT_EQ(model->pickedSection(), sheetSection());
    EXPECT_FALSE(model->activeBox());
    tab();
    EXPECT_EQ(model->activeBox(), picked("days"));
    EXPECT_TRUE(row("days").picked);
    EXPECT_FALSE(model->pickedSection());
    tab();
    EXPECT_EQ(model->activeBox(), picked("location"));
    EXPECT_FALSE(row("days").picked);
    tab(Qt::ShiftModifier);
    EXPECT_EQ(model->activeBox(), picked("days"));
    tab(Qt::ShiftModifier);
    EXPECT_EQ(model->pickedSection(), sheetSection());
    EXPECT_FALSE(model->activeBox());
    EXPECT_FALSE(row("days").picked);
    tab();
    tab();
    QTest::keyClick(canvas.get(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "location", true}));
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(canvas.get(), QStringLiteral("Pier 4"));
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(text("location"), QStringLiteral("Pier 4"));
    EXPECT_EQ(model->activeBox(), picked("location"));

    tab();  // on from the row typed in, past the deleted kit row, to the last and then the note
    EXPECT_EQ(model->activeBox(), picked("talent"));
    tab();
    EXPECT_EQ(model->activeBox(), picked("tone"));
    tab();
    EXPECT_EQ(model->selection(), id(90));
    EXPECT_FALSE(model->activeBox());
    tab(Qt::ShiftModifier);
    EXPECT_EQ(model->activeBox(), picked("tone"));
    EXPECT_FALSE(model->selection());
}

// Return types in a row picked by a click on its label, as in one Tab picked
// and as on a picked card; on the Shots tab, where the sheet is hidden, it does not.
TEST_F(CallSheetTest, ReturnTypesInARowPickedByItsLabel) {
    open(logisticsSection());
    clickAt(onLabel("kit"));
    ASSERT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "kit", false}));
    model->setTab(WendleModel::BoardTab::shots);
    QTest::keyClick(canvas.get(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "kit", false}));
    model->setTab(WendleModel::BoardTab::board);
    settle();
    QTest::keyClick(canvas.get(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->activeBox(), (ActiveBox{sheetSection(), "kit", true}));
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(canvas.get(), QStringLiteral("Boots"));
    settle();
    EXPECT_EQ(text("kit"), QStringLiteral("Boots"));
}

// A board away on the other computer cannot be changed here: a right click on
// a row offers no delete and no rows to bring back, which would do nothing.
TEST_F(CallSheetTest, ABoardAwayOffersNoRowMenu) {
    open(logisticsSection({{"kit", QStringLiteral("Boots")}}, std::vector<QString>{QStringLiteral("tone")}));
    QMenu* menu = rightClickAt(onLabel("kit"));
    ASSERT_NE(menu, nullptr);
    closeMenu(menu);
    model->handoff().setAway(id(1), BoardAway{Date::now()});
    settle();
    ASSERT_TRUE(model->isAway(id(1)));
    EXPECT_EQ(rightClickAt(onLabel("kit")), nullptr);
    EXPECT_EQ(canvas->boardScene().callSheets().menu(sheetSection(), "kit", nullptr), nullptr);
    EXPECT_FALSE(model->activeBox());
}

// A board that cannot be edited has no row to pick: Tab goes straight to the card.
TEST_F(CallSheetTest, TabPassesTheRowsOfABoardAway) {
    open(logisticsSection());
    model->handoff().setAway(id(1), BoardAway{Date::now()});
    settle();
    ASSERT_TRUE(model->isAway(id(1)));
    QTest::keyClick(canvas.get(), Qt::Key_Tab);
    settle();
    EXPECT_FALSE(model->activeBox());
    EXPECT_EQ(model->selection(), id(90));
}
