/*
 * Checks the conversion between stored RichText and a QTextDocument in both directions, and the
 * formats it puts on the text. Small builders make the runs and paragraphs, and roundTrip writes
 * them into a fresh document and reads them back to be compared by value. The expected texts also
 * record what a document cannot carry, so a change to either direction shows up in the tables.
 * Font sizes, weights and colours are checked on the formats themselves, because a round trip
 * compares only the stored text.
 */
#include "WendleUI/RichText/RichDocument.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace wendle;
using TextRun = RichText::Run;
using Para = RichText::Para;
using Size = RichText::Para::Size;

namespace {

// Looks are left unset rather than false, the form in which reading is expected to give back a
// look that is off.
TextRun plainRun(const QString& t) { return TextRun(t, {}, {}, {}, {}, {}, {}); }
TextRun styled(const QString& t, std::optional<bool> b, std::optional<bool> i, std::optional<bool> u, std::optional<bool> s,
           std::optional<QString> colour = {}, std::optional<QString> mark = {}) {
    return TextRun(t, b, i, u, s, std::move(colour), std::move(mark));
}
// An unset size stands for body text: RoundTrips stores an explicit body size and expects it to
// come back unset.
Para para(std::vector<TextRun> runs, std::optional<Size> size = {}, std::optional<bool> centred = {}) {
    return Para(size, centred, std::move(runs));
}

// Only writing is given the ink. Reading gets the document alone, so a colour name such as "rust"
// has to be recoverable from what was written into it.
RichText roundTrip(const RichText& text) {
    QTextDocument document;
    RichDocument::write(document, text, RichInk::forAppearance(false));
    return RichDocument::read(document);
}

}  // namespace

// The stored text through a document and back: tidied texts come back as
// they were, except for what the document cannot say.
TEST(RichDocument, RoundTrips) {
    // Holds only what survives the trip, as it serves as both input and expected result: no bold
    // in the title or heading, no explicit body size, and text in the centred last paragraph,
    // which would lose its centring if empty.
    const RichText every({
        para({plainRun("Call sheet")}, Size::title, true),
        para({plainRun("Morning")}, Size::heading),
        para({styled("bold", true, {}, {}, {}), styled(" italic", {}, true, {}, {}), styled(" under", {}, {}, true, {}),
              styled(" struck", {}, {}, {}, true), styled(" rust", {}, {}, {}, {}, QString("rust")),
              styled(" own", {}, {}, {}, {}, QString("#12AB34")), styled(" marked", {}, {}, {}, {}, {}, QString("yellow")),
              styled(" all", true, true, true, true, QString("teal"), QString("blue"))}),
        para({}),
        para({plainRun("\u2610 gaffer tape")}, Size::small),
        para({plainRun("last")}, {}, true),
    });
    struct Case {
        const char* what;
        RichText stored;
        RichText read;
    };
    // Titles and headings are drawn at least demi-bold whatever the run says, so a bold flag there
    // does not come back while italic does: "Big", stored bold and italic, reads as italic only.
    const std::vector<Case> cases{
        {"every look and size", every, every},
        {"bold dropped in titles and headings",
         RichText({para({styled("Big", true, true, {}, {})}, Size::title), para({styled("Mid", true, {}, {}, {})}, Size::heading)}),
         RichText({para({styled("Big", {}, true, {}, {})}, Size::title), para({plainRun("Mid")}, Size::heading)})},
        {"a body paragraph without size, false flags absent",
         RichText({para({styled("a", false, false, {}, {})}, Size::body, false)}), RichText({para({plainRun("a")})})},
        {"unknown colour kept, unknown mark lost",
         RichText({para({styled("x", {}, {}, {}, {}, QString("mauve"), QString("orange"))})}),
         RichText({para({styled("x", {}, {}, {}, {}, QString("mauve"))})})},
        {"an empty last paragraph loses its size and centring",
         RichText({para({plainRun("a")}, Size::small, true), para({}, Size::heading, true)}),
         RichText({para({plainRun("a")}, Size::small, true), para({})})},
        {"an empty paragraph before the last keeps its size",
         RichText({para({}, Size::heading, true), para({plainRun("a")})}),
         RichText({para({}, Size::heading, true), para({plainRun("a")})})},
        {"an empty note in title size reads back plain", RichText({para({}, Size::title, true)}), RichText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(roundTrip(c.stored), c.read);
    }
}

// Documents that did not come from stored text: typed or pasted plain text.
TEST(RichDocument, ReadsPlainDocuments) {
    struct Case {
        const char* what;
        QString plain;
        RichText read;
    };
    // Every line feed starts another paragraph, even at the end of the text: "a\n\nb" has two line
    // feeds and gives three paragraphs, the middle one empty.
    const std::vector<Case> cases{
        {"the empty document is one empty paragraph", "", RichText({para({})})},
        {"a letter and a line feed are two", "a\n", RichText({para({plainRun("a")}), para({})})},
        {"a blank line between two", "a\n\nb", RichText({para({plainRun("a")}), para({}), para({plainRun("b")})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument document;
        document.setPlainText(c.plain);
        EXPECT_EQ(RichDocument::read(document), c.read);
    }

    // A paragraph takes its size from its first character.
    QTextDocument document;
    RichDocument::write(document, RichText({para({plainRun("head")}, Size::heading)}), RichInk::forAppearance(false));
    QTextCursor end(&document);
    // The end of the document is still inside the heading's paragraph, so the insertion extends it
    // instead of starting a new one. The small-sized " tail" then reads back as part of the
    // heading, joined with "head" into one run because neither has any looks set.
    end.movePosition(QTextCursor::End);
    end.insertText(" tail", RichDocument::runFormat(plainRun(""), Size::small, false, RichInk::forAppearance(false)));
    EXPECT_EQ(RichDocument::read(document), RichText({para({plainRun("head tail")}, Size::heading)}));
}

// Sizes in board points, one point a pixel, and three points between lines.
TEST(RichDocument, SizesAndLooks) {
    const std::vector<std::pair<Size, double>> sizes{{Size::title, 22}, {Size::heading, 16.5}, {Size::body, 13.5}, {Size::small, 11.5}};
    for (const auto& [size, pixels] : sizes) {
        SCOPED_TRACE(Para::name(size).toStdString());
        QTextDocument document;
        RichDocument::write(document, RichText({para({plainRun("Mg")}, size)}), RichInk::forAppearance(false));
        // The first fragment of the first block; it exists because the paragraph has text, as an
        // empty block has no fragments.
        const QTextCharFormat f = document.begin().begin().fragment().charFormat();
        // QFontInfo gives whole pixels, so 16.5 can come back as 16 or 17, half a pixel off; 0.51
        // allows for that and the rounding of doubles.
        EXPECT_NEAR(QFontInfo(f.font()).pixelSize(), pixels, 0.51);
        EXPECT_EQ(f.fontWeight() >= QFont::DemiBold, size == Size::title || size == Size::heading);
        EXPECT_EQ(document.begin().blockFormat().lineHeight(), 3.0);
    }
    // The dark appearance, unlike the documents above, so these colours are checked against the
    // dark ink.
    const RichInk ink = RichInk::forAppearance(true);
    const auto colourOf = [&](const TextRun& run, Size size) { return RichDocument::runFormat(run, size, false, ink).foreground().color(); };
    EXPECT_EQ(colourOf(plainRun("a"), Size::body), ink.ink);
    EXPECT_EQ(colourOf(plainRun("a"), Size::small), ink.soft);
    // Only the drawing falls back to the ink; the name stays in the document, as RoundTrips
    // expects "mauve" to be read back.
    EXPECT_EQ(colourOf(styled("a", {}, {}, {}, {}, QString("mauve")), Size::body), ink.ink) << "unknown colours show the ink";
    EXPECT_EQ(colourOf(styled("a", {}, {}, {}, {}, QString("#FF0000")), Size::body), QColor(255, 0, 0));
    EXPECT_EQ(colourOf(styled("a", {}, {}, {}, {}, {}, QString("yellow")), Size::body), QColor(0x1D, 0x1D, 0x1F))
        << "dark text on a highlight in the dark appearance too";
    EXPECT_EQ(RichDocument::runFormat(styled("a", {}, {}, {}, {}, {}, QString("yellow")), Size::body, false, ink).background().color(),
              QColor(0xF7, 0xE9, 0xA0));
}
