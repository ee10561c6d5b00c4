/*
 * Writes one fetched preview into the matching card of a board. The same object may be applied to
 * several boards in turn, and used_ and replaced_ add up over them, so unusedPicture and replaced
 * are to be read after the last apply.
 */
#include "WendleModel/Links/StoredPreview.h"

#include "WendleCore/Board/WebAddress.h"

namespace wendle {

StoredPreview::StoredPreview(QUuid card, QUrl address, QString titleAsked, std::optional<LinkPreview::Found> preview,
                             std::optional<MediaItem> picture)
    : card_(card),
      address_(std::move(address)),
      titleAsked_(std::move(titleAsked)),
      preview_(std::move(preview)),
      picture_(std::move(picture)) {}

void StoredPreview::apply(Board& board) {
    for (FreeCard& card : board.free)
        if (card.id == card_) {
            if (WebAddress::of(card) == std::optional<QUrl>(address_)) applyTo(card);
            return;
        }
}

void StoredPreview::applyTo(FreeCard& card) {
    // Read before fetched is overwritten below, or every preview would count as a repeat.
    const bool again = card.fetched.has_value();
    // Typed in (or emptied) while the page was fetched: the field being typed in keeps it.
    const bool typed = card.title != titleAsked_;
    const QString host = WebAddress::displayHost(address_);
    const QString absolute = WebAddress::absolute(address_);
    if (!WebAddress::from(card.detail)) {
        // The address was read from the title: it moves to where addresses live.
        card.detail = absolute;
        // typed was settled before this clear, so an untouched title that held the address still
        // counts as untouched and can take the page's title or the host.
        card.title.clear();
    }
    card.fetched = absolute;
    // Without a preview the card keeps its text and picture, even on a repeat fetch.
    if (preview_) {
        if (preview_->title && !typed && (card.title.isEmpty() || card.title == host || again))
            card.title = *preview_->title;
        if (preview_->description) {
            if (card.text.isEmpty() || again) card.text = *preview_->description;
        } else if (again) {
            card.text.clear();
        }
        if (picture_) {
            if (card.media) replaced_.insert(card.media->file);
            card.media = picture_;
            used_ = true;
        } else if (again && card.media) {
            replaced_.insert(card.media->file);
            card.media.reset();
        }
    }
    if (card.title.isEmpty() && !typed) card.title = host;
}

std::optional<QString> StoredPreview::unusedPicture() const {
    if (picture_ && !used_) return picture_->file;
    return std::nullopt;
}

}  // namespace wendle
