/*
 * Turns the sheet's free cards into page elements. add() picks the cards without a parent, sorts
 * them by stacking order and passes each to cardElement(), which fills one element by the card's
 * kind. Pictures and videos go through the writer first, because the key it returns is what the
 * element carries.
 */
#include "WendleCore/Share/SharePageCards.h"

#include "WendleCore/Board/WebAddress.h"
#include "WendleCore/Production/TalentText.h"
#include "WendleCore/Share/SharePageSections.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace wendle::SharePageCards {

namespace {

bool blankCardText(const QString& text) { return text.trimmed().isEmpty(); }

std::optional<QString> cardText(const QString& text) {
    if (blankCardText(text)) return std::nullopt;
    return text.trimmed();
}

// Points into `shots`, so the result lives no longer than that vector; null for a card without a
// link or whose shot is gone.
const Shot* linkedShot(const FreeCard& card, const std::vector<Shot>& shots) {
    if (!card.shot) return nullptr;
    const auto found = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == *card.shot; });
    return found == shots.end() ? nullptr : &*found;
}

ShareElement cardElement(const FreeCard& card, double z, const CardHeights& heights, const StudioSettings& settings,
                         const std::vector<Shot>& shots, SharePageWriter& page) {
    const Rect frame = FreeLayout::frame(card, heights);
    ShareElement e(ShareElement::Kind::card, frame.minX(), frame.minY(), frame.w(), frame.h(), z, cardText(card.title),
                   std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                   QString::fromLatin1(JsonKit::nameOf(freeKindNames, card.kind).data()), std::nullopt, std::nullopt);
    switch (card.kind) {
    case FreeKind::link:
        e.text = cardText(card.detail);
        e.url = webAddress(card.detail);
        // An address typed without its scheme, or kept in the title, as the
        // board's own card reads and opens it.
        if (!e.url)
            if (const std::optional<QUrl> address = WebAddress::of(card)) e.url = WebAddress::absolute(*address);
        break;
    case FreeKind::place: e.text = cardText(card.detail); break;
    case FreeKind::talent:
        e.text = cardText(settings.showTalentSizes ? card.detail : TalentText::withoutSizes(card.detail));
        break;
    case FreeKind::list: {
        QStringList lines;
        // Items "Tape", " " and "Rope " give "Tape" and "Rope" on two lines; when every item is
        // blank the text stays absent.
        for (const ListItem& item : card.items)
            if (!blankCardText(item.text)) lines << item.text.trimmed();
        if (!lines.isEmpty()) e.text = lines.join(QLatin1Char('\n'));
        break;
    }
    case FreeKind::shot:
        // A linked shot replaces the card's own text, even when its summary is blank; the card's
        // text is used only when no shot is found.
        if (const Shot* shot = linkedShot(card, shots)) {
            e.label = cardText(shot->number);
            e.text = cardText(shot->summary);
            if (shot->frame) e.media = page.picture(*shot->frame);
        } else {
            e.text = cardText(card.text);
        }
        break;
    default: e.text = cardText(card.text); break;
    }
    // A shot's frame wins over the card's own picture, which is tried when the frame gave no key.
    // A video card that has a video does not fall back to its picture.
    if (card.kind == FreeKind::video && card.video) e.media = page.video(*card.video);
    else if (!e.media && card.media) e.media = page.picture(*card.media);
    e.fill = SharePageSections::fillText(card.fill);
    // The formatting as the board shows it: only while it holds the card's
    // words (words written since in plain are what the client reads).
    if (card.rich && !card.rich->isPlain() && card.rich->plain() == card.text) e.rich = card.rich->withHexColours();
    return e;
}

}  // namespace

std::optional<QString> webAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    // A bare domain name parses as a path with an empty host and ends here; cardElement() then
    // tries WebAddress::of().
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

void add(SharePageWriter& page, const Board& sheet, const CardHeights& heights, const StudioSettings& settings) {
    struct Drawn {
        const FreeCard* card;
        double z;
    };
    std::vector<Drawn> drawn;
    std::size_t index = 0;
    for (const FreeCard& card : sheet.free) {
        // The index counts cards with a parent too: A without z, B with a parent, C without z and
        // D with z 1 give A 0, D 1, C 2.
        if (!card.parent) drawn.push_back({&card, card.z.value_or(double(index))});
        ++index;
    }
    // A damaged stacking order sorts last (the writer then leaves its card out).
    const auto order = [](double z) { return std::isnan(z) ? std::numeric_limits<double>::infinity() : z; };
    // NaN compares false both ways, which would break the strict ordering the sort requires, so
    // both sides go through order().
    std::stable_sort(drawn.begin(), drawn.end(),
                     [&](const Drawn& a, const Drawn& b) { return order(a.z) < order(b.z); });
    // Must outlive the loop, since linkedShot() returns pointers into it.
    const std::vector<Shot> shots = sheet.shots();
    for (const Drawn& d : drawn) page.add(cardElement(*d.card, d.z, heights, settings, shots, page));
}

}  // namespace wendle::SharePageCards
