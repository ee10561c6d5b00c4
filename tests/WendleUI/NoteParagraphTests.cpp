#include "NoteWritingTest.h"

using namespace wendle;
using namespace PlanningFixture;
using Size = RichText::Para::Size;
using TextRun = RichText::Run;
using Para = RichText::Para;

// Numbers, bullets and tick boxes on the selected paragraphs of the editor:
// the first paragraph decides whether the list goes on or off, a new kind
// replaces the markers there were, and each change is one undo step.
TEST_F(NoteWritingTest, ListsOnTheSelectedParagraphs) {
    write("eggs\n\u2022 milk\ntea\nlater");
    // The first three paragraphs, from inside the first to inside the third
    // (an undo or redo leaves only a caret).
    const auto pickThree = [this] {
        const QTextDocument& document = *editorNow()->document();
        QTextCursor picked = editorNow()->textCursor();
        picked.setPosition(document.findBlockByNumber(0).position() + 1);
        picked.setPosition(document.findBlockByNumber(2).position() + 1, QTextCursor::KeepAnchor);
        editorNow()->setTextCursor(picked);
    };
    struct Step {
        const char* what;
        RichFormatCommand command;
        const char* after;
    };
    const std::vector<Step> steps{
        {"numbers from the top, over the bullet", RichFormatCommand::numbers, "1. eggs\n2. milk\n3. tea\nlater"},
        {"numbers again take them off", RichFormatCommand::numbers, "eggs\nmilk\ntea\nlater"},
        {"bullets on all three", RichFormatCommand::bullets, "\u2022 eggs\n\u2022 milk\n\u2022 tea\nlater"},
        {"bullets again take them off", RichFormatCommand::bullets, "eggs\nmilk\ntea\nlater"},
    };
    QString before = note().text;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        pickThree();
        ASSERT_TRUE(model->formatting().format(step.command));
        EXPECT_EQ(note().text, QString::fromUtf8(step.after));
        // One Undo gives the paragraphs back as they were, one Redo the list again.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(note().text, before);
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(note().text, QString::fromUtf8(step.after));
        before = note().text;
    }
    // The first paragraph with numbers decides: bullets take them all off.
    pickThree();
    ASSERT_TRUE(model->formatting().format(RichFormatCommand::numbers));
    ASSERT_TRUE(model->formatting().format(RichFormatCommand::bullets));
    EXPECT_EQ(note().text, QStringLiteral("eggs\nmilk\ntea\nlater"));
    // Tick boxes, the format strip's list.
    editorNow()->apply(RichEdit::of(RichEdit::Kind::ticks));
    EXPECT_EQ(note().text, QStringLiteral("\u2610 eggs\n\u2610 milk\n\u2610 tea\nlater"));
    EXPECT_EQ(model->editing(), id(10));
}

// An empty paragraph a list reaches takes its marker in its own size, not in
// the looks of wherever the selection's moving end happens to be.
TEST_F(NoteWritingTest, AnEmptyParagraphKeepsItsSizeUnderAList) {
    const RichText text({Para(Size::title, {}, {plain("Brief")}), Para(), Para(Size::small, {}, {plain("call")})});
    for (const auto& [anchor, position] : {std::pair{1, 11}, std::pair{11, 1}}) {
        SCOPED_TRACE(anchor);
        RichEditor& editor = write(text.plain(), text);
        QTextCursor picked(editor.document());
        picked.setPosition(anchor);
        picked.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(picked);
        editor.apply(RichEdit::of(RichEdit::Kind::numbers));
        EXPECT_EQ(stored(), RichText({Para(Size::title, {}, {plain("1. Brief")}), Para({}, {}, {plain("2. ")}),
                                      Para(Size::small, {}, {plain("3. call")})}))
            << JsonKit::dump(stored().toJson()).toOptional().value_or("");
    }
}

// A size over paragraphs of either alignment changes their size alone: each
// keeps its own centring, whichever the selection starts in.
TEST_F(NoteWritingTest, ASizeLeavesEachParagraphsAlignment) {
    struct Case {
        const char* what;
        std::optional<bool> first, second;
    };
    for (const Case& c : {Case{"centred, then not", true, {}}, Case{"not, then centred", {}, true}}) {
        SCOPED_TRACE(c.what);
        const RichText text({Para(Size::title, c.first, {plain("Brief")}), Para({}, c.second, {plain("call")})});
        RichEditor& editor = write(text.plain(), text);
        QTextCursor picked(editor.document());
        picked.setPosition(1);
        picked.setPosition(8, QTextCursor::KeepAnchor);
        editor.setTextCursor(picked);
        editor.apply(RichEdit::sized(Size::heading));
        EXPECT_EQ(stored(), RichText({Para(Size::heading, c.first, {plain("Brief")}), Para(Size::heading, c.second, {plain("call")})}))
            << JsonKit::dump(stored().toJson()).toOptional().value_or("");
    }
}

// Looks chosen for the typing at the caret last through a list put on or
// taken off its paragraph, which moves the caret.
TEST_F(NoteWritingTest, TypingLooksOutlastAListChange) {
    const TextRun boldX("x", true, {}, {}, {}, {}, {});
    for (const QString& before : {QStringLiteral("milk"), QStringLiteral("\u2022 milk")}) {
        SCOPED_TRACE(before.toStdString());
        write(before);
        key(Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(model->formatting().format(RichFormatCommand::bullets));
        EXPECT_TRUE(TextLooks::shared().bold);
        type("x");
        const QString after = before == QStringLiteral("milk") ? QStringLiteral("\u2022 milk") : QStringLiteral("milk");
        EXPECT_EQ(stored(), RichText({Para({}, {}, {plain(after), boldX})}));
    }
}

// A selection shows the looks of its start, whichever end moves: a
// selection from a centred title down into plain text reads centred and
// title-sized, the paragraph a Centre or a size would go by.
TEST_F(NoteWritingTest, ASelectionShowsTheLooksOfItsStart) {
    RichEditor& editor = write("Brief\ncall", RichText({Para(Size::title, true, {plain("Brief")}), Para({}, {}, {plain("call")})}));
    for (const auto& [anchor, position] : {std::pair{1, 8}, std::pair{8, 1}}) {
        SCOPED_TRACE(anchor);
        QTextCursor picked = editor.textCursor();
        picked.setPosition(anchor);
        picked.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(picked);
        key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_TRUE(TextLooks::shared().centred);
        EXPECT_EQ(TextLooks::shared().size, Size::title);
    }
}

// A selection made from the words' own menu shows its looks as one made by
// keys does: the format strip's tools follow Select All.
TEST_F(NoteWritingTest, TheWordsMenuMovesTheLooksWithTheSelection) {
    RichEditor& editor = write("call time", RichText({Para({}, {}, {TextRun("call", true, true, {}, {}, {}, {}), plain(" time")})}));
    ASSERT_FALSE(TextLooks::shared().bold) << "the caret after the plain words";
    QPointer<QMenu> menu = rightClick(editor.mapToScene(QPointF(60, editor.boundingRect().height() / 2)));
    ASSERT_TRUE(menu);
    const QList<QAction*> actions = menu->actions();
    const auto all = std::find_if(actions.begin(), actions.end(),
                                  [](const QAction* a) { return a->objectName() == QLatin1String("select-all"); });
    ASSERT_NE(all, actions.end());
    (*all)->trigger();
    if (menu) menu->close();
    settle();
    ASSERT_EQ(editor.textCursor().selectedText(), QStringLiteral("call time"));
    EXPECT_TRUE(TextLooks::shared().bold) << "the looks of the selection's start";
    EXPECT_TRUE(TextLooks::shared().italic);
}

// A selection that ends where a paragraph begins (Shift+Down from a line's
// start, say) holds none of that paragraph: sizes, centring and lists leave it
// as it is.
TEST_F(NoteWritingTest, ParagraphChangesStopWhereTheSelectionEnds) {
    const auto para = [](const char* text, std::optional<Size> size = {}, std::optional<bool> centred = {}) {
        return Para(size, centred, {plain(text)});
    };
    struct Case {
        const char* what;
        RichEdit edit;
        int from, to;  // the selection in "eggs\nmilk\ntea"
        RichText after;
    };
    const RichEdit title = RichEdit::sized(Size::title);
    const RichEdit centre = RichEdit::of(RichEdit::Kind::centre);
    const RichEdit bullets = RichEdit::of(RichEdit::Kind::bullets);
    const std::vector<Case> cases{
        {"title on the first line", title, 0, 5, RichText({para("eggs", Size::title), para("milk"), para("tea")})},
        {"title from inside the first line", title, 2, 10, RichText({para("eggs", Size::title), para("milk", Size::title), para("tea")})},
        {"title picked upwards", title, 10, 5, RichText({para("eggs"), para("milk", Size::title), para("tea")})},
        {"centre on the first line", centre, 0, 5, RichText({para("eggs", {}, true), para("milk"), para("tea")})},
        {"centre on two lines", centre, 5, 11, RichText({para("eggs"), para("milk", {}, true), para("tea", {}, true)})},
        {"bullets on the first line", bullets, 0, 5, RichText::fromPlain("\u2022 eggs\nmilk\ntea")},
        {"bullets on the line break alone", bullets, 4, 5, RichText::fromPlain("\u2022 eggs\nmilk\ntea")},
        {"a caret where a line begins", bullets, 5, 5, RichText::fromPlain("eggs\n\u2022 milk\ntea")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichEditor& editor = write("eggs\nmilk\ntea");
        QTextCursor picked(editor.document());
        picked.setPosition(c.from);
        picked.setPosition(c.to, QTextCursor::KeepAnchor);
        editor.setTextCursor(picked);
        editor.apply(c.edit);
        EXPECT_EQ(stored(), c.after);
    }
}

// A note shown on the board and the same note being written draw their words
// in the same pixels: the editor lays the text out as the display did, at the
// same place, so nothing jumps when writing starts or ends.
TEST_F(NoteWritingTest, AShownNoteAndAWrittenNoteLineUpToThePixel) {
    const RichText text({
        Para(Size::title, {}, {plain("Launch film")}),
        Para(Size::heading, true, {plain("Day one")}),
        Para({}, {}, {plain("Fog at "), TextRun("dawn", true, true, {}, {}, QString("teal"), {}),
                      plain(", a long body line that wraps across the card more than once, "),
                      TextRun("call time", {}, {}, true, true, {}, QString("yellow"))}),
        Para({}, {}, {}),
        Para({}, {}, {plain("\u2022 long lens")}),
        Para({}, {}, {plain("\u2611 tape")}),
        Para(Size::small, {}, {plain("small print, "), TextRun("rust", {}, true, {}, {}, QString("rust"), {})}),
    });
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        write(text.plain(), text);
        key(Qt::Key_Escape);
        model->setSelection(std::nullopt);
        model->setZoom(zoom);
        settle();
        ASSERT_EQ(editorNow(), nullptr);
        const CardItem& item = *canvas->boardScene().cardItem(id(10));
        const QRect card = canvas->mapFromScene(item.mapToScene(QRectF(0, 0, 240, item.laidOutHeight()))).boundingRect();
        const QImage shown = canvas->viewport()->grab(card).toImage();

        model->setEditing(id(10));
        settle();
        ASSERT_NE(editorNow(), nullptr);
        // Without the keyboard the editor draws no caret.
        editorNow()->clearFocus();
        settle();
        EXPECT_EQ(item.laidOutHeight(), canvas->boardScene().cardItem(id(10))->laidOutHeight());
        const QImage written = canvas->viewport()->grab(card).toImage();
        ASSERT_EQ(shown.size(), written.size());
        // The words are there to compare: far more than the card's ground and edge.
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) colours.insert(shown.pixel(x, y));
        EXPECT_GT(colours.size(), 20);
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != written.pixel(x, y);
        EXPECT_EQ(differing, 0) << "of " << shown.width() * shown.height() << " pixels";
        EXPECT_EQ(stored(), text);
    }
}

// Return before a title's words, or inside them, moves those words down as
// they were: a centred title stays centred and title-sized. Only the line a
// Return starts after the title's last word is body text.
TEST_F(NoteWritingTest, ReturnInsideACentredTitleKeepsItsWordsCentred) {
    const RichText title({Para(Size::title, true, {plain("Call sheet")})});
    struct Case {
        const char* what;
        int caret;
        RichText after;
    };
    const std::vector<Case> cases{
        {"before its words", 0, RichText({Para(Size::title, true, {}), Para(Size::title, true, {plain("Call sheet")})})},
        {"inside its words", 4,
         RichText({Para(Size::title, true, {plain("Call")}), Para(Size::title, true, {plain(" sheet")})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichEditor& editor = write("Call sheet", title);
        QTextCursor at = editor.textCursor();
        at.setPosition(c.caret);
        editor.setTextCursor(at);
        key(Qt::Key_Return);
        EXPECT_EQ(stored(), c.after);
    }
    write("Call sheet", title);
    key(Qt::Key_Return);
    type("x");
    EXPECT_EQ(stored(), RichText({Para(Size::title, true, {plain("Call sheet")}), Para({}, {}, {plain("x")})}));
}
