/*
 * Applies one formatting command to a whole rich text and moves the result in and out of a note
 * card. editFor() turns a command into a RichEdit, and apply() works on a tidied copy, so the text
 * passed in is unchanged. Bold, italic, underline, strike, highlight and centring are toggles:
 * they come off only when everything has them already, and otherwise go on everywhere.
 * storeNoteText() keeps a card's plain and rich text in step, which noteText() checks before it
 * trusts the rich one.
 */
#include "WendleCore/Board/RichEdit.h"

#include <algorithm>

namespace wendle {

namespace {

using Size = RichText::Para::Size;

bool on(const std::optional<bool>& flag) { return flag.value_or(false); }

// Gives a pointer to the member, so that one piece of code serves all four toggles. It is null for
// any other kind and must not be applied to a run then; apply() asks only for these four.
std::optional<bool> RichText::Run::*flagOf(RichEdit::Kind kind) {
    switch (kind) {
    case RichEdit::Kind::bold: return &RichText::Run::b;
    case RichEdit::Kind::italic: return &RichText::Run::i;
    case RichEdit::Kind::underline: return &RichText::Run::u;
    case RichEdit::Kind::strike: return &RichText::Run::s;
    default: return nullptr;
    }
}

template <class Each>
bool everyRun(const RichText& text, Each each) {
    for (const RichText::Para& p : text.paras)
        for (const RichText::Run& r : p.runs)
            if (!each(r)) return false;
    return true;
}

template <class Change>
void eachRun(RichText& text, Change change) {
    for (RichText::Para& p : text.paras)
        for (RichText::Run& r : p.runs) change(r);
}

}  // namespace

QString RichEdit::marker(std::size_t index) const {
    switch (kind) {
    case Kind::bullets: return QStringLiteral("\u2022 ");
    case Kind::ticks: return QStringLiteral("\u2610 ");
    case Kind::numbers: return QString::number(index + 1) + QStringLiteral(". ");
    default: return {};
    }
}

RichText RichEdit::apply(const RichText& text) const {
    // Tidied first: a run without text (as a file may hold one) has no look
    // to count, and would keep a toggle from ever coming off.
    RichText out = text.tidied();
    switch (kind) {
    case Kind::colour:
        // Colour is set, not toggled: giving the same key twice keeps it, and an empty optional
        // takes the colour off.
        eachRun(out, [&](RichText::Run& r) { r.colour = key; });
        break;
    case Kind::mark: {
        // With one run yellow and one pink, a yellow mark turns both yellow; the same mark again
        // clears both.
        const bool all = everyRun(out, [&](const RichText::Run& r) { return r.mark == key; });
        eachRun(out, [&](RichText::Run& r) { r.mark = all ? std::nullopt : key; });
        break;
    }
    case Kind::size:
        // Body is the size of a paragraph with none set, so it is stored as absent.
        for (RichText::Para& p : out.paras) p.size = size == Size::body ? std::nullopt : std::optional(size);
        break;
    case Kind::bold:
    case Kind::italic:
    case Kind::underline:
    case Kind::strike: {
        const auto flag = flagOf(kind);
        // A title's or heading's words are bold by their face, which keeps no
        // bold of its own: they count as bold, as the editor counts them.
        bool all = true;
        // For bold, a heading above a paragraph of plain words does not count as all bold, so the
        // first press sets the flag on every run and the next clears it from every run.
        for (const RichText::Para& p : out.paras) {
            const bool boldFace = kind == Kind::bold && (p.size == Size::title || p.size == Size::heading);
            for (const RichText::Run& r : p.runs) all = all && (boldFace || on(r.*flag));
        }
        eachRun(out, [&](RichText::Run& r) { r.*flag = all ? std::nullopt : std::optional(true); });
        break;
    }
    case Kind::centre: {
        const bool all = std::all_of(out.paras.begin(), out.paras.end(), [](const RichText::Para& p) { return on(p.centred); });
        for (RichText::Para& p : out.paras) p.centred = all ? std::nullopt : std::optional(true);
        break;
    }
    case Kind::bullets:
    case Kind::numbers:
    case Kind::ticks:
        // The number comes from the paragraph's place in the whole text, skipped ones included:
        // "a", an empty paragraph and "b" get "1. ", nothing and "3. ".
        for (std::size_t k = 0; k < out.paras.size(); ++k) {
            RichText::Para& p = out.paras[k];
            const QString plain = p.plain();
            // Paragraphs that already have a marker keep it, so markers do not stack up and one
            // kind does not replace another.
            if (plain.isEmpty() || RichText::listMarker(plain)) continue;
            // The runs are not empty: the paragraph has text.
            auto first = std::find_if(p.runs.begin(), p.runs.end(), [](const RichText::Run& r) { return !r.text.isEmpty(); });
            // The marker joins the first run with text and so takes on that run's look.
            first->text.prepend(marker(k));
        }
        break;
    }
    return out.tidied();
}

RichEdit editFor(RichFormatCommand command) {
    using C = RichFormatCommand;
    using K = RichEdit::Kind;
    switch (command) {
    case C::bold: return RichEdit::of(K::bold);
    case C::italic: return RichEdit::of(K::italic);
    case C::underline: return RichEdit::of(K::underline);
    case C::strike: return RichEdit::of(K::strike);
    case C::highlight: return RichEdit::mark(QStringLiteral("yellow"));
    case C::title: return RichEdit::sized(Size::title);
    case C::heading: return RichEdit::sized(Size::heading);
    case C::body: return RichEdit::sized(Size::body);
    case C::small: return RichEdit::sized(Size::small);
    case C::bullets: return RichEdit::of(K::bullets);
    case C::numbers: return RichEdit::of(K::numbers);
    case C::centre: return RichEdit::of(K::centre);
    }
    // Reached only by a value that is none of the cases above; the switch has no default, so
    // compilers can warn when a new command is left out.
    return RichEdit::of(K::bold);
}

// The rich text counts only while its words match `text`. If `text` was changed on its own, the
// stale rich version is passed over and the note shows the new words without formatting.
RichText noteText(const FreeCard& card) {
    if (card.rich && card.rich->plain() == card.text) return *card.rich;
    return RichText::fromPlain(card.text);
}

void storeNoteText(FreeCard& card, const RichText& text) {
    card.text = text.plain();
    // Text without formatting is kept only as `text`, and any earlier rich version is dropped.
    if (text.isPlain()) card.rich.reset();
    else card.rich = text;
}

}  // namespace wendle
