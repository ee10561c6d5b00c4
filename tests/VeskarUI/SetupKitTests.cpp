// The set-up pages' kit: button and note colours on both palettes, the
// wrapping row, the capsule menu, the row's symbol buttons and the name field,
// drawn, clicked and typed at for real (offscreen).
#include "Application.h"
#include "VeskarUI/StdText.h"

#include "VeskarUI/Kit/AddButton.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/BuilderRow.h"
#include "VeskarUI/Kit/CapsuleMenu.h"
#include "VeskarUI/Kit/ChipRow.h"
#include "VeskarUI/Kit/ChoiceCard.h"
#include "VeskarUI/Kit/Hint.h"
#include "VeskarUI/Kit/IconButton.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/Pieces.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupError.h"
#include "VeskarUI/Kit/SetupFlowRow.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Kit/Slot.h"
#include "VeskarUI/Kit/NamePiece.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture for the tests that build widgets: SetUp runs before each test body, so the application
// object exists by the time a widget is made. Qt aborts when a QWidget is constructed without one,
// so a new test here that makes widgets needs TEST_F with this fixture, not a plain TEST.
class SetupKit : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

// QPalette derives its other roles from the one button colour it is given. WindowText is then set
// to white for every colour group, so the text colour of the dark palette does not hang on that
// derivation.
QPalette darkPalette() {
    QPalette p(QColor(40, 40, 40));
    p.setColor(QPalette::WindowText, Qt::white);
    return p;
}

TEST_F(SetupKit, ButtonLooksAndBlueNotesMatchTheChangedChipColours) {
    for (const QPalette& pal : {QPalette(QColor(236, 236, 236)), darkPalette()}) {
        // With just the first flag set the button is blue with white text, both faded: 0.6 for the
        // text and 0.4 for the fill.
        const SetupButton::Colours primary = SetupButton::colours(true, false, false, pal);
        EXPECT_EQ(primary.text, QColor::fromRgbF(1, 1, 1, 0.6f));
        // rgb() leaves the alpha out, so this compares the blue alone. The fade is checked on its
        // own in the next line.
        EXPECT_EQ(primary.fill.rgb(), Look::systemBlue(pal).rgb());
        EXPECT_FLOAT_EQ(primary.fill.alphaF(), 0.4f);
        const SetupButton::Colours quiet = SetupButton::colours(false, false, false, pal);
        // The tolerance leaves room for alpha rounded to 8 bits, where one step is about 0.004.
        EXPECT_NEAR(quiet.text.alphaF(), 0.4, 0.01);
        EXPECT_NEAR(quiet.fill.alphaF(), 0.08, 0.01);
        // With all three flags set the same blue fill rises from 0.4 to 0.8.
        EXPECT_NEAR(SetupButton::colours(true, true, true, pal).fill.alphaF(), 0.8, 0.01);
        EXPECT_EQ(SetupNote::ink(SetupNote::Tone::blue, pal), Look::accentBlue(pal));
        EXPECT_EQ(SetupNote::fill(SetupNote::Tone::blue, pal), Look::pickedFill(pal));
    }
    // The loop compares the note colours with Look itself, so it would also pass if Look gave one
    // blue for both palettes. This line rules that out.
    EXPECT_NE(Look::accentBlue(darkPalette()), Look::accentBlue(QPalette(QColor(236, 236, 236))));
    EXPECT_EQ(Look::tileFill(darkPalette()), QColor::fromRgbF(0.145f, 0.149f, 0.169f));

    // An error line without text takes no room in its column.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    // The page's size hint is the layout's, margins included. They must be zero for the hint to
    // show the error line's height alone.
    column->setContentsMargins(0, 0, 0, 0);
    auto* error = new SetupError(&page);
    column->addWidget(error);
    EXPECT_EQ(page.sizeHint().height(), 0);
    // The tags must come back from text() as typed, neither stripped nor turned into markup.
    error->setText(QString("Not saved: <b>x</b>"));
    EXPECT_GT(page.sizeHint().height(), 0);
    EXPECT_EQ(s(error->text()), "Not saved: <b>x</b>");
    error->setText(std::nullopt);
    EXPECT_FALSE(error->text());
}


// The set-up pages' texts are drawn in the palette of the appearance in force,
// also after the desktop turns dark and back while they show: a colour fixed
// when the page was made would leave black or grey text on a dark window.
TEST_F(SetupKit, TextsFollowTheAppearance) {
    // Both palettes are named variables because the loop below keeps pointers to them and tells
    // dark from light by address.
    const QPalette light(QColor(236, 236, 236));
    const QPalette dark = darkPalette();
    QWidget holder;
    // Child widgets inherit the holder's palette, so setting it in this one place stands for a
    // change of the desktop's appearance.
    holder.setPalette(light);
    auto* column = new QVBoxLayout(&holder);
    column->addWidget(new SetupHeading("Where do projects go?", QString("Pick a folder on the drive."), &holder));
    column->addWidget(new ChoiceCard("A new folder", QString("Veskar makes it when you save."), std::nullopt, &holder));
    column->addWidget(new SetupNote(SetupNote::Tone::blue, "Blue note", &holder));
    column->addWidget(new SetupNote(SetupNote::Tone::grey, "Grey note", &holder));
    column->addWidget(plainLabel("Plain and faint", Look::font(12), Look::tertiary, &holder));
    LineLimitedLabel* limited = limitedLabel(2, Look::font(12), Look::secondary, &holder);
    limited->setText("Two lines at most");
    column->addWidget(limited);
    holder.show();
    // Each expected colour is a function of the palette, not a fixed value, so the same table
    // serves every pass. The texts must differ from one another, as the labels are looked up by
    // them.
    const struct {
        const char* text;
        std::function<QColor(const QPalette&)> colour;
    } cases[] = {
        {"Where do projects go?", [](const QPalette& p) { return Look::ink(p); }},
        {"Pick a folder on the drive.", [](const QPalette& p) { return Look::ink(p, Look::secondary); }},
        {"A new folder", [](const QPalette& p) { return Look::ink(p); }},
        {"Veskar makes it when you save.", [](const QPalette& p) { return Look::ink(p, Look::secondary); }},
        {"Blue note", [](const QPalette& p) { return Look::accentBlue(p); }},
        {"Grey note", [](const QPalette& p) { return Look::ink(p, Look::secondary); }},
        {"Plain and faint", [](const QPalette& p) { return Look::ink(p, Look::tertiary); }},
        {"Two lines at most", [](const QPalette& p) { return Look::ink(p, Look::secondary); }},
    };
    // The second light pass catches a text that follows the first change and then stays as it was
    // in dark.
    for (const QPalette* palette : {&light, &dark, &light}) {
        holder.setPalette(*palette);
        for (const auto& c : cases) {
            QLabel* label = nullptr;
            // findChildren goes down through all levels, so this also reaches labels that sit
            // inside the heading, the card and the notes.
            for (QLabel* l : holder.findChildren<QLabel*>()) {
                if (l->text() == c.text) label = l;
            }
            // A missing text ends the test here, before the null label would be used below.
            ASSERT_TRUE(label) << c.text;
            // The colour is read through the label's own foreground role, since a label may draw
            // with a role other than WindowText. HexArgb keeps the alpha in the comparison, so a
            // faint text differs from a full one of the same colour.
            EXPECT_EQ(s(label->palette().color(label->foregroundRole()).name(QColor::HexArgb)),
                      s(c.colour(*palette).name(QColor::HexArgb)))
                << c.text << (palette == &dark ? " in dark" : " in light");
        }
    }
}

// A child of a fixed size.
QWidget* box(QWidget* parent, int w, int h) {
    // The parent owns the box. A fixed size sets both minimum and maximum, so the layout cannot
    // stretch or squeeze it and positions depend on the row's arithmetic alone.
    auto* b = new QWidget(parent);
    b->setFixedSize(w, h);
    return b;
}

TEST_F(SetupKit, FlowRowMeasuresAndPlacesLineByLine) {
    struct Case {
        std::vector<QSize> children;
        // Without a width the row measures itself at 500, as the first two cases show.
        std::optional<int> width;
        QSize size;
        // One position per child, in the same order as children.
        std::vector<QPoint> at;
    };
    // With a gap of 6, the second child of 100 starts at 106. At width 210 two children take 206,
    // and a third would need 312, so it wraps. The first line is as high as its tallest child, 30,
    // so the second starts at 36 and the total height is 36 + 10 = 46.
    const Case cases[] = {
        {{}, std::nullopt, {500, 0}, {}},
        {{{100, 20}, {100, 30}}, std::nullopt, {500, 30}, {{0, 0}, {106, 0}}},
        // Exactly the width given, even when the children need less.
        {{{40, 20}}, 300, {300, 20}, {{0, 0}}},
        {{{100, 20}, {100, 30}, {100, 10}}, 210, {210, 46}, {{0, 0}, {106, 0}, {0, 36}}},
        // A first child wider than the line stays there; the next starts a new line.
        {{{400, 20}, {50, 10}}, 200, {200, 36}, {{0, 0}, {0, 26}}},
    };
    for (const Case& c : cases) {
        QWidget host;
        auto* row = new SetupFlowRow(6, &host);
        std::vector<QWidget*> kids;
        for (const QSize& size : c.children) {
            kids.push_back(box(&host, size.width(), size.height()));
            row->addWidget(kids.back());
        }
        EXPECT_EQ(row->measure(c.width), c.size);
        // The host is not shown, so nothing triggers a layout pass. Giving the row its measured
        // rectangle by hand places the children at once.
        row->setGeometry(QRect(QPoint(0, 0), c.size));
        for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->pos(), c.at[i]) << i;
    }
}

TEST_F(SetupKit, CapsuleMenuShowsTheMatchingOptionAndSetsTheChosenOne) {
    // The starting value 7 belongs to neither option, so the title is empty and no item is checked
    // until one is chosen.
    CapsuleMenu menu({{"Day first", 1}, {"Year first", 2}}, 7);
    EXPECT_EQ(s(menu.shownTitle()), "") << "no option matches";
    // Every signal is recorded, so a repeated one would show up as a second entry.
    std::vector<QVariant> chosen;
    QObject::connect(&menu, &CapsuleMenu::selectionChosen, [&](const QVariant& v) { chosen.push_back(v); });
    for (QAction* item : menu.menu()->actions()) EXPECT_FALSE(item->isChecked());
    // The actions follow the order of the options: index 1 is "Year first", whose value is 2.
    menu.menu()->actions()[1]->trigger();
    EXPECT_EQ(menu.selection(), QVariant(2));
    EXPECT_EQ(s(menu.shownTitle()), "Year first");
    EXPECT_TRUE(menu.menu()->actions()[1]->isChecked());
    // Choosing the checked item changes nothing.
    menu.menu()->actions()[1]->trigger();
    // Still one entry after two triggers: the second sent no signal. The check mark must also
    // survive, although triggering a checkable item normally toggles it.
    EXPECT_EQ(chosen, std::vector<QVariant>{QVariant(2)});
    EXPECT_TRUE(menu.menu()->actions()[1]->isChecked());
}

TEST_F(SetupKit, ADisabledIconButtonIsInvisibleButKeepsItsGap) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* up = new IconButton("arrow.up", "Move up <b>", &row);
    auto* remove = new IconButton("xmark", "Remove", &row);
    layout->addWidget(up);
    layout->addWidget(remove);
    // The stretch takes the spare width of the row, so the two buttons stay at the left at their
    // own size.
    layout->addStretch(1);
    row.resize(200, 24);
    row.show();
    int clicks = 0;
    QObject::connect(up, &QAbstractButton::clicked, [&] { ++clicks; });
    // The position is valid here because showing the row has already run its layout.
    const QPoint before = remove->pos();
    up->setEnabled(false);
    // A layout change is posted as an event. Without handling it here, the position would be
    // compared before a shift could happen.
    QCoreApplication::processEvents();
    EXPECT_EQ(remove->pos(), before);
    // 24 for the first button plus the spacing of 2.
    EXPECT_EQ(before.x(), 26);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    // Nothing of it is drawn.
    const QImage image = up->grab().toImage();
    // The blank widget has the same parent and geometry, so its picture has the same size and
    // background as the button's. Any stroke the button still drew would make the two images
    // differ.
    const QImage empty = [&] {
        QWidget blank(&row);
        blank.setGeometry(up->geometry());
        return blank.grab().toImage();
    }();
    EXPECT_EQ(image, empty);
    EXPECT_EQ(s(up->accessibleName()), "Move up <b>");
}

TEST_F(SetupKit, NameFieldShowsWhatTheModelKeeps) {
    QString model = "Clients";
    // The callback captures this pointer by reference and uses it, so it must not run before the
    // constructor has returned and the pointer is set.
    NameField* field = nullptr;
    field = new NameField(model, 200, [&](const QString& typed) {
        // The model trims nothing here but refuses a slash.
        if (!typed.contains(u'/')) {
            model = typed;
            // The field shows what it is handed back, not what was typed. Accepting a text
            // therefore takes both steps: store it, then pass it to setValue.
            field->setValue(model);
        }
    });
    // The field has no parent, so it needs an owner. Declared after model, it is destroyed first,
    // while the string its callback refers to still exists.
    std::unique_ptr<NameField> owner(field);
    field->show();
    field->setFocus();
    // Puts the cursor after the last letter without selecting, so the X is appended and replaces
    // nothing.
    field->end(false);
    QTest::keyClicks(field, "X");
    EXPECT_EQ(s(field->text()), "ClientsX");
    EXPECT_EQ(s(model), "ClientsX");
    QTest::keyClick(field, Qt::Key_Slash);
    EXPECT_EQ(s(field->text()), "ClientsX") << "a name the model refused does not stay";
    // 8 is the length of "ClientsX": after the refusal the cursor is back at the end, ready for
    // more typing.
    EXPECT_EQ(field->cursorPosition(), 8);

    // This callback takes nothing and calls no setValue, so each of the three keys is undone and
    // the first value stays.
    NameField ignored("Jobs", 120, [](const QString&) {});
    ignored.show();
    ignored.setFocus();
    QTest::keyClicks(&ignored, "abc");
    EXPECT_EQ(s(ignored.text()), "Jobs");
}

TEST_F(SetupKit, ChoiceCardRunsItsActionAndShowsOnlyWhatItIsGiven) {
    ChoiceCard card("A new folder", QString("Veskar makes it on <b>X</b> when you save."), QString("Found"));
    card.resize(400, card.sizeHint().height());
    card.show();
    int clicks = 0;
    QObject::connect(&card, &QAbstractButton::clicked, [&] { ++clicks; });
    // A click on the detail text reaches the card; the card stays as the page left it.
    auto* detail = card.findChildren<QLabel*>().back();
    EXPECT_EQ(s(detail->text()), "Veskar makes it on <b>X</b> when you save.");
    QTest::mouseClick(&card, Qt::LeftButton, {}, detail->geometry().center());
    EXPECT_EQ(clicks, 1);
    // A click reports itself but does not switch the card on. The page decides that with setOn,
    // which is why the space key below leaves it on as well.
    EXPECT_FALSE(card.on());
    card.setOn(true);
    card.setFocus();
    QTest::keyClick(&card, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(card.on());
    // Qt owns the returned interface, so it is not deleted here. The checked state it reports has
    // to follow setOn, although clicks do not toggle the card.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&card);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(s(spoken->text(QAccessible::Name)), "A new folder");
    EXPECT_TRUE(spoken->state().checkable);
    EXPECT_TRUE(spoken->state().checked);
}

TEST_F(SetupKit, ChipRowPutsAnArrowAfterEveryChipButTheLast) {
    struct Case {
        ChipRow::Chips chips;
        int arrows;
    };
    // No chips and one chip both give no arrow, and three chips give two. The empty row matters
    // because one less than zero must not come out as a count.
    const Case cases[] = {{{}, 0}, {{{"Clients", false}}, 0}, {{{"Year", true}, {"Client name", true}, {"Project", true}}, 2}};
    for (const Case& c : cases) {
        ChipRow row(c.chips);
        EXPECT_EQ(row.findChildren<QLabel*>("chipArrow").size(), c.arrows);
        // The lookup matches whole object names, so "chip" does not also count the labels named
        // "chipArrow".
        EXPECT_EQ(row.findChildren<QLabel*>("chip").size(), static_cast<qsizetype>(c.chips.size()));
        // Each arrow sits beside its own chip.
        for (QLabel* arrow : row.findChildren<QLabel*>("chipArrow")) {
            // The arrow's parent must hold a single chip. If the arrows were placed straight in
            // the row, this search would find all three.
            EXPECT_EQ(arrow->parentWidget()->findChildren<QLabel*>("chip").size(), 1);
        }
    }
}

}  // namespace

namespace {

TEST_F(SetupKit, NamePiecesSlotsAndRows) {
    // The padding is 5.4 at size 12 but 5.0 at both 11 and 8, so small sizes share a least value.
    EXPECT_DOUBLE_EQ(Slot::sidePadding(12), 5.4);
    EXPECT_DOUBLE_EQ(Slot::sidePadding(11), 5.0);
    EXPECT_DOUBLE_EQ(Slot::sidePadding(8), 5.0);

    Pieces none({}, 13, QFont::Normal);
    EXPECT_EQ(none.sizeHint().width(), 0);
    // The flag marks a piece that is filled in per project. It is shown as a Slot, the other as a
    // text label.
    Pieces name({{"Client work", false}, {"Project name", true}}, 13, QFont::Normal);
    auto* text = name.findChild<QLabel*>("pieceText");
    ASSERT_TRUE(text);
    EXPECT_EQ(s(text->text()), "Client\u00A0work") << "one line: the space never breaks";
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_TRUE(name.findChild<Slot*>());

    // Content starts after the indent, the gap and the padding; the actions
    // keep their room while they are not drawn.
    struct Case {
        // 14 is where content starts at depth 0. Three levels add 54, so each level indents by 18.
        int depth, contentX;
    };
    for (const Case c : {Case{0, 14}, Case{3, 68}}) {
        auto* content = new QLabel("Footage");
        BuilderRow row(c.depth, content);
        auto* remove = new IconButton("xmark", "Remove");
        row.addAction(remove);
        row.resize(400, 34);
        row.show();
        QCoreApplication::processEvents();
        QEvent away(QEvent::Leave);  // wherever the pointer started
        // sendEvent delivers at once and does not take the event over, so the event can live on
        // the stack and the hover state can be read right after.
        QCoreApplication::sendEvent(&row, &away);
        EXPECT_EQ(content->x(), c.contentX) << c.depth;
        EXPECT_FALSE(row.hovered());
        const QRect before = remove->geometry();
        // Taken while the pointer is away, to be compared with the row under the pointer.
        const QImage hidden = row.grab().toImage();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&row, &enter);
        EXPECT_TRUE(row.hovered());
        // Showing the actions must not move them, or the content would jump as the pointer crosses
        // the rows.
        EXPECT_EQ(remove->geometry(), before);
        EXPECT_NE(row.grab().toImage(), hidden) << "the actions show under the pointer";
        int clicks = 0;
        QObject::connect(remove, &QAbstractButton::clicked, [&] { ++clicks; });
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&row, &leave);
        // The pointer has left, so the button is not drawn. It has to stay a live widget in its
        // place: a truly hidden or disabled one would not deliver this click.
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(clicks, 1) << "an action not drawn still takes its click";
    }
}

}  // namespace

namespace {

TEST_F(SetupKit, AddButtonAndHintShowTheirTextsPlainly) {
    AddButton add("Named folder");
    EXPECT_EQ(s(add.text()), "+ Named folder");
    // The spoken name says "Add" where the drawn text has a plus sign.
    EXPECT_EQ(s(add.accessibleName()), "Add Named folder");
    EXPECT_EQ(add.sizeHint().height(), 26);
    int clicks = 0;
    QObject::connect(&add, &QAbstractButton::clicked, [&] { ++clicks; });
    add.show();
    QTest::mouseClick(&add, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    // The tags must show as typed, hence the plain text format. The flag gives the hint the accent
    // blue checked at the end.
    Hint hint("<i>Changes</i> with every project, and a long way past the edge", true);
    EXPECT_EQ(hint.textFormat(), Qt::PlainText);
    // A label normally asks for room for its text. With a minimum of 0 the column's width decides,
    // not the hint's.
    EXPECT_EQ(hint.minimumSizeHint().width(), 0) << "a narrow column cuts it, never wraps it";
    hint.resize(80, hint.sizeHint().height());
    EXPECT_FALSE(hint.wordWrap());
    EXPECT_EQ(hint.palette().color(QPalette::WindowText), Look::accentBlue(hint.palette()));
}

}  // namespace
