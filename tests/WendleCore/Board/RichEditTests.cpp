/*
 * Applies single edits to whole rich texts and compares the complete result, then checks which
 * line beginnings count as list markers and how a note card keeps its text. An edit either toggles
 * a look, sets a size, colour or highlight, or puts markers before paragraphs. The card holds
 * plain and rich text side by side, and storeNoteText and noteText have to agree on when the rich
 * one applies.
 */
#include "WendleCore/Board/RichEdit.h"

#include <gtest/gtest.h>

using namespace wendle;
using TextRun = RichText::Run;
using Para = RichText::Para;
using Size = RichText::Para::Size;
using EditKind = RichEdit::Kind;

namespace {

// The arguments after the text are bold, italic, underlined, struck, colour and highlight. Empty
// braces leave a look unset, which is not equal to false.
TextRun plain(const QString& t) { return TextRun(t, {}, {}, {}, {}, {}, {}); }
TextRun bold(const QString& t) { return TextRun(t, true, {}, {}, {}, {}, {}); }
TextRun marked(const QString& t, const QString& mark) { return TextRun(t, {}, {}, {}, {}, {}, mark); }
Para para(std::vector<TextRun> runs, std::optional<Size> size = {}, std::optional<bool> centred = {}) {
    // Para takes size and centring before the runs; the helper puts the runs first so that most
    // cases can leave the rest out.
    return Para(size, centred, std::move(runs));
}

}  // namespace

// An edit on a whole text: toggles look at every run (or paragraph) at once,
// lists only add markers, and the result is tidied.
TEST(RichEdit, OnAWholeText) {
    struct Case {
        const char* what;
        RichEdit edit;
        RichText before;
        RichText after;
    };
    // A toggle takes a look off only when every run with text has it, otherwise it sets it
    // everywhere. Taking it off leaves the value unset and not false, or the comparison would
    // fail. Numbers follow the paragraph's place in the text: the empty line is 2 and the bullet
    // 3, though neither gets a number, so flour becomes 4. A marker joins the first run and takes
    // on its look, which is why the tick is bold.
    const std::vector<Case> cases{
        {"bold on a mixed text makes all bold, merged", RichEdit::of(EditKind::bold),
         RichText({para({bold("a"), plain("b")})}), RichText({para({bold("ab")})})},
        {"bold on an all-bold text takes it off", RichEdit::of(EditKind::bold),
         RichText({para({bold("a")}), para({bold("b")})}), RichText({para({plain("a")}), para({plain("b")})})},
        {"a title's words count as bold: bold below it comes off", RichEdit::of(EditKind::bold),
         RichText({para({plain("Brief")}, Size::title), para({bold("call")})}),
         RichText({para({plain("Brief")}, Size::title), para({plain("call")})})},
        {"a heading's words count as bold for bold alone", RichEdit::of(EditKind::italic),
         RichText({para({plain("Cast")}, Size::heading), para({TextRun("call", {}, true, {}, {}, {}, {})})}),
         RichText({para({TextRun("Cast", {}, true, {}, {}, {}, {})}, Size::heading), para({TextRun("call", {}, true, {}, {}, {}, {})})})},
        {"an empty run read from a file counts for nothing", RichEdit::of(EditKind::bold),
         RichText({para({bold("a"), plain("")}), para({plain(""), bold("b")})}),
         RichText({para({plain("a")}), para({plain("b")})})},
        {"nor does it for the highlight", RichEdit::mark("yellow"),
         RichText({para({marked("a", "yellow"), plain("")})}), RichText({para({plain("a")})})},
        {"the highlight every run has comes off", RichEdit::mark("yellow"),
         RichText({para({marked("a", "yellow")})}), RichText({para({plain("a")})})},
        {"another highlight turns all yellow", RichEdit::mark("yellow"),
         RichText({para({marked("a", "pink"), plain("b")})}), RichText({para({marked("ab", "yellow")})})},
        {"body size is stored absent", RichEdit::sized(Size::body),
         RichText({para({plain("a")}, Size::title)}), RichText({para({plain("a")})})},
        {"centre on part of the paragraphs centres all", RichEdit::of(EditKind::centre),
         RichText({para({plain("a")}, {}, true), para({plain("b")})}),
         RichText({para({plain("a")}, {}, true), para({plain("b")}, {}, true)})},
        {"numbers count every paragraph, keep lists and skip empty lines", RichEdit::of(EditKind::numbers),
         RichText({para({plain("milk")}), para({}), para({plain("\u2022 eggs")}), para({bold("flour")})}),
         RichText({para({plain("1. milk")}), para({}), para({plain("\u2022 eggs")}), para({bold("4. flour")})})},
        {"ticks go before the first run", RichEdit::of(EditKind::ticks),
         RichText({para({bold("call"), plain(" time")})}), RichText({para({bold("\u2610 call"), plain(" time")})})},
        {"no colour key removes the colour", RichEdit::colour(std::nullopt),
         RichText({para({TextRun("a", {}, {}, {}, {}, QString("rust"), {})})}), RichText({para({plain("a")})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.edit.apply(c.before), c.after);
    }
}

TEST(RichEdit, ListMarkers) {
    // A marker is a bullet, a box or a numeral with a full stop, and it must be followed by a
    // space, which belongs to it. Without the space, "12.word" is ordinary text. A marker with
    // nothing after it still counts.
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {"12. word", QString("12. ")},
        {"12.word", std::nullopt},
        {". word", std::nullopt},
        {"\u2022word", std::nullopt},
        {"\u2022 ", QString("\u2022 ")},
        {"\u2611 done", QString("\u2611 ")},
        {"\u0663. milk", QString("\u0663. ")},  // Arabic-Indic three
    };
    for (const auto& [line, marker] : cases) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(RichText::listMarker(line), marker);
    }
}

// A note's rich text counts only while its plain text is the card's; a plain
// result is stored without rich text.
TEST(RichEdit, NoteTextStoredAndShown) {
    FreeCard card(QUuid::createUuid(), FreeKind::note, 0, 0, 200, "old");
    // The rich text reads "older" but the card says "old", so it no longer belongs to the card and
    // the plain text wins, without any bold.
    card.rich = RichText({para({bold("older")})});
    EXPECT_EQ(noteText(card), RichText::fromPlain("old"));

    storeNoteText(card, RichText({para({bold("new")}), para({plain("line")})}));
    // Paragraphs are joined with a line break. Text and rich text are written together, so they
    // match and noteText returns the rich one.
    EXPECT_EQ(card.text, "new\nline");
    ASSERT_TRUE(card.rich);
    EXPECT_EQ(noteText(card), *card.rich);

    storeNoteText(card, RichText::fromPlain("plain"));
    EXPECT_EQ(card.text, "plain");
    // Nothing in this text needs styling, so the earlier rich text must be removed and not left
    // beside the new words.
    EXPECT_FALSE(card.rich);
}
