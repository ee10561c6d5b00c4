// Long texts with no place to break pasted into a note and a card's field:
// they arrive whole and wrap within the box, broken where the text's own
// wrapping breaks a word wider than its line; ordinary text wraps at its
// words as ever, and does again once such a word has gone.
#include "FreeCardTest.h"
#include "NoteWritingTest.h"

#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/RichText/RichDisplay.h"

#include <memory>
#include <vector>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Where each line of the document starts, paragraph after paragraph.
std::vector<int> lineStarts(QTextDocument& document) {
    document.size();
    std::vector<int> starts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i) starts.push_back(block.position() + block.layout()->lineAt(i).textStart());
    return starts;
}

// Those of the same text wrapped as text wraps by default: at word
// boundaries, and a word wider than its line anywhere.
std::vector<int> wordWrappedStarts(const QTextDocument& document) {
    std::unique_ptr<QTextDocument> copy(document.clone());
    QTextOption option = copy->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy->setDefaultTextOption(option);
    copy->setTextWidth(document.textWidth());
    return lineStarts(*copy);
}

// Whether every line of the document lies within its width, over more than one line.
::testing::AssertionResult wrappedWithin(QTextDocument& document) {
    document.size();
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i, ++lines)
            if (const double w = block.layout()->lineAt(i).naturalTextWidth(); w > document.textWidth() + 0.5)
                return ::testing::AssertionFailure() << "line " << lines << " is " << w << " wide in " << document.textWidth();
    if (lines < 2) return ::testing::AssertionFailure() << "on one line";
    return ::testing::AssertionSuccess();
}

// Letters and digits with no place to break between them, as a pasted code.
QString unbroken(qsizetype size) {
    const QString hex = QStringLiteral("0123456789abcdef");
    QString text;
    text.reserve(size);
    for (qsizetype i = 0; i < size; ++i) text += hex[(i * 7) % 16];
    return text;
}

}  // namespace

// Pasted after the note's words, ordinary text and web addresses run
// together break into the very lines the text's own wrapping gives them, and
// so does a word far wider than the note on a line of its own (after other
// words on its line it now starts beside them).
TEST_F(NoteWritingTest, PastedTextWrapsWhereTheTextsWrappingBreaksIt) {
    const QString address = QStringLiteral("https://example.com/shoot/%1/frames?take=%2");
    QString addresses;
    for (int i = 0; i < 60; ++i) addresses += address.arg(i).arg(i * 3);
    struct Case {
        const char* what;
        QString before, pasted;
    };
    const std::vector<Case> cases{
        {"lines of words", QStringLiteral("Notes: "),
         QStringLiteral("Shot 12: the quay at first light, long lens, fog if we get it, two fishermen.\n").repeated(6)},
        {"web addresses run together", QStringLiteral("Links "), addresses},
        {"a code of 3,000 letters on a line of its own", QStringLiteral("Notes:"), u'\n' + unbroken(3000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichEditor& editor = write(c.before);
        QApplication::clipboard()->setText(c.pasted);
        key(Qt::Key_V, Qt::ControlModifier);
        settle();
        EXPECT_EQ(note().text, c.before + c.pasted);
        EXPECT_EQ(lineStarts(*editor.document()), wordWrappedStarts(*editor.document()));
    }
}

// A code of 400,000 letters with no place to break, pasted into the note,
// arrives whole and wraps within the note, which the board shows as tall as
// the note being written; undone, the note's words wrap at word boundaries
// again.
TEST_F(NoteWritingTest, ALongUnbrokenPasteArrivesWholeAndWrapsWithinTheNote) {
    RichEditor& editor = write("Notes:");
    const QString code = unbroken(400'000);
    QApplication::clipboard()->setText(code);
    key(Qt::Key_V, Qt::ControlModifier);
    settle();
    ASSERT_EQ(note().text, QStringLiteral("Notes:") + code);
    QTextDocument& document = *editor.document();
    EXPECT_TRUE(wrappedWithin(document));
    RichDisplay shown;
    shown.show(stored(), document.textWidth(), editor.ink());
    EXPECT_EQ(shown.height(), std::ceil(document.size().height()));

    key(Qt::Key_Z, Qt::ControlModifier);
    settle();
    ASSERT_EQ(note().text, QStringLiteral("Notes:"));
    type(QStringLiteral(" the quay at first light, long lens, fog if we get it, two fishermen mending nets"));
    settle();
    EXPECT_TRUE(wrappedWithin(document));
    EXPECT_EQ(lineStarts(document), wordWrappedStarts(document));
}

// A code of 200,000 letters pasted into a card's field arrives whole and
// wraps within the field.
TEST_F(FreeCardTest, ALongUnbrokenPasteIntoAFieldArrivesWholeAndWraps) {
    open({freeCard(1, FreeKind::heading, 100, 100)});
    canvas().setFocus();
    doubleClick(over(1, {10, 20}));
    ASSERT_EQ(model->editing(), id(1));
    const QString code = unbroken(200'000);
    QApplication::clipboard()->setText(code);
    QTest::keyClick(&canvas(), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(card(1)->text, code);
    ASSERT_EQ(canvas().boardScene().editors().size(), 1u);
    QTextDocument& document = *canvas().boardScene().editors().front()->document();
    EXPECT_EQ(document.toPlainText(), code);
    EXPECT_TRUE(wrappedWithin(document));
    // Typed in, the card keeps the lines its field broke the code into.
    const double typed = document.size().height();
    QTest::keyClick(&canvas(), Qt::Key_Return);
    settle();
    ASSERT_FALSE(model->editing());
    EXPECT_EQ(card(1)->text, code);
    EXPECT_GT(canvas().boardScene().cardItem(id(1))->laidOutHeight(), typed * 0.9);
}
