#include "NoteWritingTest.h"

#include <QMenu>
#include <QPointer>
#include <QTextLayout>
#include <algorithm>
#include <functional>

using namespace wendle;
using namespace PlanningFixture;
using TextRun = RichText::Run;
using Para = RichText::Para;

namespace {

// The lines of a text as paragraphs of one rust-coloured run each.
RichText inRust(const QString& text) {
    std::vector<Para> paras;
    for (const QString& line : text.split(u'\n'))
        paras.push_back(Para({}, {}, {TextRun(line, {}, {}, {}, {}, QStringLiteral("rust"), {})}));
    return RichText(std::move(paras));
}

}  // namespace

// A note may hold characters the editor's document keeps for its own marks (a
// carriage return and U+2029 end a block there, U+FDD0 and U+FDD1 mark
// frames, U+FFFC an object): the editor shows them in their paragraph and
// writes every one back as it was, with what is typed after them.
TEST_F(NoteWritingTest, StoredCharactersTheEditorUsesForItselfComeBackAsStored) {
    struct Case {
        const char* what;
        QString text;
        int lines;  // of the first paragraph as laid out
    };
    const std::vector<Case> cases{
        {"a carriage return", QStringLiteral("take\rtwo"), 2},
        {"a carriage return before a line feed", QStringLiteral("take\r\ntwo"), 1},
        {"a carriage return at the end", QStringLiteral("take\r"), 1},
        {"a paragraph separator", QStringLiteral("take\u2029two"), 2},
        {"a line separator", QStringLiteral("take\u2028two"), 2},
        {"frame marks", QStringLiteral("a\uFDD0b\uFDD1"), 1},
        {"an object mark", QStringLiteral("a\uFFFCb"), 1},
        {"two of them side by side", QStringLiteral("\r\u2029\uFDD1"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype paragraphs = c.text.count(u'\n') + 1;
        for (const bool rich : {false, true}) {
            SCOPED_TRACE(rich ? "rich" : "plain");
            RichEditor& editor = write(c.text, rich ? std::optional(inRust(c.text)) : std::nullopt);
            EXPECT_EQ(editor.document()->blockCount(), paragraphs);
            QTextBlock first = editor.document()->begin();
            editor.document()->documentLayout()->blockBoundingRect(first);
            EXPECT_EQ(first.layout()->lineCount(), c.lines);
            type("x");
            EXPECT_EQ(note().text, c.text + u'x');
            EXPECT_EQ(stored(), rich ? inRust(c.text + u'x') : RichText::fromPlain(c.text + u'x'));
            // Restyled, they are the same characters.
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_B, Qt::ControlModifier);
            ASSERT_TRUE(model->formatting().format(RichFormatCommand::heading));
            EXPECT_EQ(note().text, c.text + u'x');
            EXPECT_FALSE(stored().isPlain());
        }
    }
}

// Pasted, by the paste key or from the text's own menu, the frame marks are
// characters too, in the one paragraph.
TEST_F(NoteWritingTest, PastedFrameMarksAreCharacters) {
    const auto byKey = [&] { key(Qt::Key_V, Qt::ControlModifier); };
    const auto byMenu = [&] { pasteFromTheMenu(); };
    const struct {
        const char* way;
        std::function<void()> paste;
    } ways[] = {{"the paste key", byKey}, {"the text's menu", byMenu}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        RichEditor& editor = write("paste ");
        QGuiApplication::clipboard()->setText(QStringLiteral("\uFDD0in\uFDD1"));
        w.paste();
        settle();
        EXPECT_EQ(note().text, QStringLiteral("paste \uFDD0in\uFDD1"));
        EXPECT_EQ(editor.document()->blockCount(), 1);
    }
}

// A carriage return that ends its paragraph shows as nothing, and as a line
// break once something follows it in the paragraph: typed after it (by the
// keys or an input method), or left after it as what followed goes; as the
// note would show loaded anew.
TEST_F(NoteWritingTest, ACarriageReturnBreaksTheLineOnlyBeforeSomething) {
    const auto lines = [&](RichEditor& editor) {
        QTextBlock first = editor.document()->begin();
        editor.document()->documentLayout()->blockBoundingRect(first);
        return first.layout()->lineCount();
    };
    const struct {
        const char* way;
        std::function<void()> write;
    } ways[] = {{"typed", [&] { type("x"); }}, {"from an input method", [&] { commit("x"); }}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        RichEditor& typedAfter = write(QStringLiteral("take\r"));
        ASSERT_EQ(lines(typedAfter), 1);
        w.write();
        EXPECT_EQ(note().text, QStringLiteral("take\rx"));
        EXPECT_EQ(lines(typedAfter), 2);
        // One Undo takes the words back, and the line break with them.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(note().text, QStringLiteral("take\r"));
        EXPECT_EQ(lines(typedAfter), 1);
        EXPECT_EQ(editorNow()->reloads(), 0);
    }

    RichEditor& leftAtTheEnd = write(QStringLiteral("take\rtwo"));
    ASSERT_EQ(lines(leftAtTheEnd), 2);
    for (int i = 0; i < 3; ++i) key(Qt::Key_Backspace);
    EXPECT_EQ(note().text, QStringLiteral("take\r"));
    EXPECT_EQ(lines(leftAtTheEnd), 1);
    EXPECT_EQ(editorNow()->reloads(), 0) << "shown so without loading the note again";
}

// Words written right after a stand-in (at the caret there, or over a
// selection that ends there), by the keys or an input method, take the looks
// of the words before it, never the stand-in's: in a stand-in's looks they
// would read back as its stored character, or show as it.
TEST_F(NoteWritingTest, WordsWrittenRightAfterAStandInAreTheirOwn) {
    const TextRun see(QStringLiteral("see "), {}, {}, {}, {}, QStringLiteral("rust"), {});
    const TextRun picture(QStringLiteral("\uFFFC"), true, {}, {}, {}, {}, {});
    const RichText pictured({Para({}, {}, {see, picture})});
    const auto inRustAfter = [&](const QString& words) {
        return RichText({Para({}, {}, {see, picture, TextRun(words, {}, {}, {}, {}, QStringLiteral("rust"), {})})});
    };
    struct Case {
        const char* what;
        RichText note;
        int from, to;  // the selection, a caret where they are equal
        RichText after;
    };
    const std::vector<Case> cases{
        {"a kept carriage return picked with the letter before it", RichText::fromPlain(QStringLiteral("take\rtwo")), 3, 5,
         RichText::fromPlain(QStringLiteral("takxytwo"))},
        {"the caret right after a kept carriage return", RichText::fromPlain(QStringLiteral("take\rtwo")), 5, 5,
         RichText::fromPlain(QStringLiteral("take\rxytwo"))},
        {"a picture's stand-in picked", pictured, 4, 5, inRust(QStringLiteral("see xy"))},
        {"the caret right after a picture's stand-in", pictured, 5, 5, inRustAfter(QStringLiteral("xy"))},
    };
    const struct {
        const char* way;
        std::function<void(const QString&)> write;
    } ways[] = {{"typed", [&](const QString& words) { type(words); }},
                {"from an input method", [&](const QString& words) { commit(words); }}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            write(c.note.plain(), c.note);
            key(Qt::Key_Home);
            for (int i = 0; i < c.to; ++i) key(Qt::Key_Right, i < c.from ? Qt::NoModifier : Qt::ShiftModifier);
            w.write(QStringLiteral("x"));
            type("y");
            EXPECT_EQ(stored(), c.after) << note().text.toStdString();
        }
    }
}
