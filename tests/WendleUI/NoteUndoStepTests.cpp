#include "NoteWritingTest.h"

using namespace wendle;
using namespace PlanningFixture;

// Words typed right after a change that ends with characters put in (a list's
// marker, a typed shortcut's, pasted words, a curly quote; the history
// written again in a new appearance's ink) are an undo step of their own:
// Undo takes back the words, and only them.
TEST_F(NoteWritingTest, WordsTypedAfterAMarkerAreTheirOwnUndoStep) {
    struct Case {
        const char* what;
        const char* note;
        std::function<void()> change;
        const char* changed;  // the note after the change, before the words
    };
    const std::vector<Case> cases{
        {"bullets on an empty line", "", [this] { ASSERT_TRUE(model->formatting().format(RichFormatCommand::bullets)); },
         "\u2022 "},
        {"numbers on an empty line", "", [this] { ASSERT_TRUE(model->formatting().format(RichFormatCommand::numbers)); },
         "1. "},
        {"tick boxes from the strip", "", [this] { editorNow()->apply(RichEdit::of(RichEdit::Kind::ticks)); }, "\u2610 "},
        {"a typed shortcut", "", [this] { type("- "); }, "\u2022 "},
        {"Return going on with a list", "\u2022 eggs", [this] { key(Qt::Key_Return); }, "\u2022 eggs\n\u2022 "},
        {"a paste", "", [this] { QApplication::clipboard()->setText(QStringLiteral("eggs, ")); key(Qt::Key_V, Qt::ControlModifier); },
         "eggs, "},
        {"the appearance switched after typing", "", [this] {
             type("eggs, ");
             const RichInk dark = RichInk::forAppearance(true);
             QPalette colours = canvas->palette();
             colours.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1F));
             canvas->setPalette(colours);
             ASSERT_TRUE(waitFor([&] { return editorNow()->ink() == dark; }));
         },
         "eggs, "},
        {"a quote turned curly", "say ", [this] { type("\""); }, "say \u201C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(QString::fromUtf8(c.note));
        c.change();
        ASSERT_EQ(note().text, QString::fromUtf8(c.changed));
        type("milk");
        ASSERT_EQ(note().text, QString::fromUtf8(c.changed) + QStringLiteral("milk"));
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(note().text, QString::fromUtf8(c.changed));
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(note().text, QString::fromUtf8(c.changed) + QStringLiteral("milk"));
    }
}

// Undo right after a typed shortcut gives back what was typed, as it was, in
// one step: the size a title's or heading's shortcut gives goes with it.
TEST_F(NoteWritingTest, UndoAfterATypedShortcutGivesBackWhatWasTyped) {
    for (const char* typed : {"# ", "## ", "- "}) {
        SCOPED_TRACE(typed);
        write("");
        type(QString::fromUtf8(typed));
        const RichText made = stored();
        ASSERT_NE(made, RichText::fromPlain(QString::fromUtf8(typed)));
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stored(), RichText::fromPlain(QString::fromUtf8(typed)));
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(stored(), made);
    }
}
