/*
 * Runs a table of titles through BoardPrinting::suggestedName and compares each result with the
 * exact file name expected, for the board, shot list and budget kinds. The call takes just a kind
 * and a title, so no model or store is set up.
 */
#include "WendleModel/Printing/BoardPrinting.h"

#include <gtest/gtest.h>

using namespace wendle;

// The name offered for an exported PDF is a file's name on one line: what a
// pasted title brings along (line breaks, tabs, escape codes, "/") never
// reaches it.
TEST(ExportName, ATitleGivesANameOnOneLineWithoutControlCharacters) {
    using Kind = BoardPrinting::ExportKind;
    // Line breaks, tabs, DEL and the C1 code inside a title each turn into one space and runs
    // aren't merged, so DEL then 0x85 leaves two in "Del  ete"; NUL and the direction marks vanish
    // with no space, so "Har", NUL, "bour" joins up.
    const struct {
        const char* what;
        Kind kind;
        QString title;
        // Spaces at the ends are trimmed; a title with nothing left becomes "Untitled board",
        // still followed by the kind's suffix.
        QString name;
    } cases[] = {
        {"a plain title", Kind::board, QStringLiteral("Harbour launch"), QStringLiteral("Harbour launch.pdf")},
        {"a slash", Kind::board, QStringLiteral("Spring/Summer"), QStringLiteral("Spring-Summer.pdf")},
        {"a line break inside", Kind::shotList, QStringLiteral("Harbour\nlaunch"),
         QStringLiteral("Harbour launch shot list.pdf")},
        {"a tab and a carriage return", Kind::budget, QStringLiteral("Harbour\tlaunch\r"),
         QStringLiteral("Harbour launch budget.pdf")},
        {"an escape code", Kind::board, QStringLiteral("\x1b[31mRed"), QStringLiteral("[31mRed.pdf")},
        {"delete and a C1 code", Kind::board, QStringLiteral("Del\x7f") + QChar(0x85) + QStringLiteral("ete"),
         QStringLiteral("Del  ete.pdf")},
        {"a NUL", Kind::board, QStringLiteral("Har") + QChar(0) + QStringLiteral("bour"), QStringLiteral("Harbour.pdf")},
        {"line and paragraph separators", Kind::board,
         QStringLiteral("Harbour") + QChar(0x2028) + QStringLiteral("launch") + QChar(0x2029),
         QStringLiteral("Harbour launch.pdf")},
        {"a mark turning the text's direction", Kind::board,
         QStringLiteral("Invoice") + QChar(0x202E) + QStringLiteral("gnp.exe") + QChar(0x2066),
         QStringLiteral("Invoicegnp.exe.pdf")},
        {"control characters only", Kind::board, QStringLiteral("\n\t\x01"), QStringLiteral("Untitled board.pdf")},
        {"blank", Kind::shotList, QStringLiteral("  "), QStringLiteral("Untitled board shot list.pdf")},
    };
    // EXPECT_EQ lets the later rows run after a mismatch, and c.what names the failing one.
    for (const auto& c : cases)
        EXPECT_EQ(BoardPrinting::suggestedName(c.kind, c.title), c.name) << c.what;
}
