/*
 * Lays out the face of a link card from top to bottom: the picture if there is one, then title and
 * detail as words or as fields while editing, then a row with the site and "Open". The web address
 * read from the card steers it: the host picks the video badge and can stand in for the title, and
 * without an address the site row is left out. openable() decides separately which addresses may
 * be handed to the desktop.
 */
#include "WendleUI/Canvas/LinkCardBody.h"

#include "WendleCore/Board/WebAddress.h"
#include "WendleUI/Canvas/CardWords.h"
#include "WendleUI/Canvas/FaceBuilder.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>

namespace wendle::LinkCardBody {

namespace {

const QString kLinkTitle = QStringLiteral("title");
const QString kLinkDetail = QStringLiteral("detail");
constexpr double kLinkPadding = 12;
constexpr double kBadge = 46;

// The display host is one of the known video sites.
bool isVideoHost(const QString& host) {
    static const QStringList videoHosts{
        QStringLiteral("youtube.com"), QStringLiteral("m.youtube.com"),    QStringLiteral("youtu.be"),
        QStringLiteral("vimeo.com"),   QStringLiteral("player.vimeo.com"), QStringLiteral("tiktok.com"),
    };
    // The whole host must match an entry, so a subdomain counts only when it is listed itself.
    return videoHosts.contains(host);
}

// The picture across the card's width, the backdrop behind it, the badge over a video's.
void placePicture(FaceBuilder& face, const MediaItem& media, bool video) {
    const FreeCard& card = face.card();
    // The height follows from the limited aspect: where 1.5 is within the limits, a card 240 wide
    // gets a picture 160 high.
    const QRectF area(0, 0, card.width, card.width / pictureAspect(media.aspect));
    face.overlay(FaceBuilder::box(FaceRole::muted, area));
    FacePiece shown;
    shown.kind = FacePiece::Kind::picture;
    shown.picture = media;
    shown.rect = area;
    face.overlay(shown);
    if (video) {
        const QRectF badge(area.center() - QPointF(kBadge / 2, kBadge / 2), QSizeF(kBadge, kBadge));
        FacePiece disc = FaceBuilder::symbol(QStringLiteral("circle.fill"), FaceRole::own, badge);
        // Black at 140 of 255, about 55 per cent, lets the picture show through the disc. Disc and
        // triangle bring their own colours because they lie on a picture, not on the card's
        // ground.
        disc.own = QColor(0, 0, 0, 140);
        face.overlay(disc);
        FacePiece play = FaceBuilder::symbol(QStringLiteral("play.fill"), FaceRole::own,
                                             QRectF(badge.center() - QPointF(9, 9), QSizeF(18, 18)));
        play.own = Qt::white;
        face.overlay(play);
    }
    // The overlaid pieces sit at rectangles of their own, so their height is claimed here to keep
    // the text below the picture.
    face.space(area.height());
}

// The globe, the host, the spinner while fetching, and "Open" at the right.
void placeSiteRow(FaceBuilder& face, const QUrl& address, const QString& shownHost) {
    const QFont font = planningFont(11.5);
    const QFontMetricsF metrics(font);
    face.space(2);
    const double top = face.next();
    const double height = std::ceil(metrics.height());
    const double left = face.left();
    const double right = left + face.innerWidth();
    // The symbols are centred on this line, whatever height the font gives the row.
    const double middle = top + height / 2;

    FacePiece open;
    open.text = CardWords::openLink();
    open.font = font;
    open.role = FaceRole::secondary;
    open.maxLines = 1;
    open.action = kOpen;
    // A user name and password in the address are the browser's to use, not
    // words for the screen.
    open.help = CardWords::openLinkHelp(WebAddress::absolute(address.adjusted(QUrl::RemoveUserInfo)));
    const double openWidth = std::ceil(metrics.horizontalAdvance(open.text)) + 2;
    // The row is measured from the right edge inwards: first the arrow, then "Open" 3 to its left,
    // and the host gets what remains.
    const QRectF arrowRect(right - 10, middle - 5, 10, 10);
    // A little taller than its words, so it is easy to hit.
    open.rect = QRectF(arrowRect.left() - 3 - openWidth, top - 2, openWidth, height + 4);
    open.align = Qt::AlignLeft | Qt::AlignVCenter;
    // The arrow carries the same action and help as the word, so the two act as one button.
    FacePiece arrow = FaceBuilder::symbol(QStringLiteral("arrow.up.right"), FaceRole::secondary, arrowRect, kOpen);
    arrow.help = open.help;

    face.overlay(FaceBuilder::symbol(QStringLiteral("globe"), FaceRole::secondary,
                                     QRectF(left, middle - 6, 12, 12)));
    const double hostLeft = left + 12 + 5;
    // With left 12, right 228 and "Open" 30 wide, "Open" starts at 185 and the host at 29, which
    // leaves 152 for the host, or 135 beside a spinner. On a very narrow card this can fall below
    // zero, hence the floor of 0 where it is used.
    double hostRoom = open.rect.left() - 4 - hostLeft;
    if (face.context().fetching) hostRoom -= 12 + 5;
    FacePiece host;
    host.text = metrics.elidedText(shownHost, Qt::ElideRight, std::max(hostRoom, 0.0));
    host.font = font;
    host.role = FaceRole::secondary;
    host.maxLines = 1;
    // The piece is only as wide as its shortened words, so the spinner follows right after them
    // and not at the end of the free room.
    const double hostWidth = std::min(std::ceil(metrics.horizontalAdvance(host.text)) + 1, std::max(hostRoom, 0.0));
    host.rect = QRectF(hostLeft, top - 2, hostWidth, height + 4);
    host.align = Qt::AlignLeft | Qt::AlignVCenter;
    face.overlay(host);
    if (face.context().fetching) {
        FacePiece spinner;
        spinner.kind = FacePiece::Kind::spinner;
        spinner.rect = QRectF(host.rect.right() + 5, middle - 6, 12, 12);
        face.overlay(spinner);
    }
    face.overlay(open);
    face.overlay(arrow);
    // Ends the row at the bottom of its words; the taller boxes of the host and "Open" reach 2
    // further down.
    face.space(top + height - face.y());
}

}  // namespace

double pictureAspect(double aspect) {
    // Written as a negation so that NaN is caught along with zero and negative values; a plain
    // "aspect <= 0" would let it through to the clamp.
    if (!(aspect > 0)) return kNarrowest;
    return std::clamp(aspect, kNarrowest, kWidest);
}

bool isVideo(const FreeCard& card) {
    const std::optional<QUrl> address = WebAddress::of(card);
    return address && isVideoHost(WebAddress::displayHost(*address));
}

std::optional<QUrl> openable(const FreeCard& card) {
    std::optional<QUrl> address = WebAddress::of(card);
    if (!address) return std::nullopt;
    const QString scheme = address->scheme().toLower();
    // Only web pages pass. An address with another scheme, such as file or mailto, yields nothing,
    // so openWebAddress() quietly does nothing for it.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    return address;
}

void openWebAddress(const FreeCard& card) {
    if (const std::optional<QUrl> address = openable(card)) QDesktopServices::openUrl(*address);
}

CardFace face(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, kLinkPadding, 4);
    const std::optional<QUrl> address = WebAddress::of(card);
    const QString host = address ? WebAddress::displayHost(*address) : QString();
    // A lost picture takes no room at all: the words then start at the top of the card.
    if (card.media && !context.pictureLost) placePicture(face, *card.media, address && isVideoHost(host));
    if (context.editing) {
        face.field(kLinkTitle, CardWords::linkTitle(), planningFont(13.5, QFont::DemiBold), FaceRole::ink);
        face.field(kLinkDetail, CardWords::pasteAWebAddress(), planningFont(12), FaceRole::secondary);
    } else {
        // The card's own title comes first, then the host, then the prompt. The placeholder look
        // needs both title and address to be missing, so a host shown as the title is drawn in
        // ink.
        const QString title = !card.title.isEmpty() ? card.title : !host.isEmpty() ? host : CardWords::pasteALink();
        const bool placeholder = card.title.isEmpty() && !address;
        face.text(title, planningFont(13.5, QFont::DemiBold), placeholder ? FaceRole::placeholder : FaceRole::ink, 3);
        if (!card.text.isEmpty()) face.text(card.text, planningFont(12), FaceRole::secondary, 3);
        // The request to type an address is left out on a read-only board, where nobody could
        // follow it.
        if (!address && !context.readOnly)
            face.text(CardWords::typeAWebAddress(), planningFont(11.5), FaceRole::placeholder);
    }
    // Stands outside the branch above, so the site row stays in place while the card is being
    // edited.
    if (address) placeSiteRow(face, *address, host);
    return face.finish(CardFace::Ground::surface);
}

}  // namespace wendle::LinkCardBody
