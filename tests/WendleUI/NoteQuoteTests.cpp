#include "NoteWritingTest.h"

#include "WendleCore/Store/Storage.h"

#include <vector>

using namespace wendle;
using namespace PlanningFixture;

// A straight quote typed in a note turns curly: opening at the start, after a
// space, a line break, an opening bracket or another opening quote, closing
// anywhere else. By a key, or committed by an input method (a layout whose
// quote is a dead key sends it so); a line break in the cases is Return.
TEST_F(NoteWritingTest, TypedQuotesTurnCurly) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"\"Go\"", "\u201CGo\u201D"},
        {"'Go'", "\u2018Go\u2019"},
        {"say \"hi\"", "say \u201Chi\u201D"},
        {"don't", "don\u2019t"},
        {"(\"a\") ['b']", "(\u201Ca\u201D) [\u2018b\u2019]"},
        {"\"'cut'\"", "\u201C\u2018cut\u2019\u201D"},
        {"one\n'two'", "one\n\u2018two\u2019"},
        {"5' -- x", "5\u2019 -- x"},
    };
    for (const bool committed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.typed << (committed ? ", quotes committed" : ", quotes by key"));
            write("");
            for (const QChar ch : QString::fromUtf8(c.typed)) {
                if (ch == u'\n') key(Qt::Key_Return);
                else if (committed && (ch == u'\'' || ch == u'"')) commit(QString(ch));
                else type(QString(ch));
            }
            EXPECT_EQ(stored().plain(), QString::fromUtf8(c.shown));
        }
    }
}

// Undo right after a quote turned curly gives back the straight one typed, and
// the typing goes on after it as it was.
TEST_F(NoteWritingTest, UndoAfterACurlyQuoteGivesBackTheStraightOne) {
    RichEditor& editor = write("it");
    type("'");
    ASSERT_EQ(note().text, QStringLiteral("it\u2019"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(note().text, QStringLiteral("it'"));
    EXPECT_EQ(editor.textCursor().position(), 3);
    type("s");
    EXPECT_EQ(note().text, QStringLiteral("it's"));
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(note().text, QStringLiteral("it's")) << "nothing to redo after typing";
}

// Pasted words are left as they were written, by the key and by the menu.
TEST_F(NoteWritingTest, PastedQuotesStayStraight) {
    const QString words = QStringLiteral("say \"hi\", don't -- 'x'");
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "by the menu" : "by the key");
        write("");
        QApplication::clipboard()->setText(words);
        if (byMenu) pasteFromTheMenu();
        else key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(note().text, words);
    }
}

// What the stored board holds after a save: the curly quotes typed.
TEST_F(NoteWritingTest, CurlyQuotesAreSaved) {
    write("");
    type("\"Take 2\" isn't it");
    key(Qt::Key_Escape);
    model->saveAndWait();
    const std::vector<Board> boards = Storage(dir.path() + QStringLiteral("/store"), dir.path()).loadBoards();
    ASSERT_EQ(boards.size(), 1u);
    ASSERT_EQ(boards.front().free.size(), 1u);
    const FreeCard& saved = boards.front().free.front();
    EXPECT_EQ(saved.rich.value_or(RichText::fromPlain(saved.text)).plain(), QStringLiteral("\u201CTake 2\u201D isn\u2019t it"));
}
