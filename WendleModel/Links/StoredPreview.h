#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleSync/LinkPreview/Found.h"

#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <set>

namespace wendle {

// What one preview fetch brings a link card, and how it goes into a board:
// the first preview fills only what the user left empty (a title equal to the
// host counts as empty, as pasting makes it) and takes the page's picture;
// a preview of an address fetched before replaces title, description and
// picture. A title the user changed while the page was fetched is theirs and
// stays as they left it. Applied to the board and to every undo copy of it, it notes which
// picture files it let go and whether the new picture was used.
class StoredPreview {
public:
    // `preview` none: the page was read and gave nothing to show. `titleAsked`
    // is the card's title when the fetch began.
    StoredPreview(QUuid card, QUrl address, QString titleAsked, std::optional<LinkPreview::Found> preview,
                  std::optional<MediaItem> picture);

    // Nothing for a board without the card or whose card's address is no
    // longer the fetched one.
    void apply(Board& board);

    // The new picture's file when no copy took it.
    std::optional<QString> unusedPicture() const;
    // The files of the pictures the preview replaced or took off.
    const std::set<QString>& replaced() const { return replaced_; }

private:
    void applyTo(FreeCard& card);

    QUuid card_;
    QUrl address_;
    QString titleAsked_;
    std::optional<LinkPreview::Found> preview_;
    std::optional<MediaItem> picture_;
    bool used_ = false;
    std::set<QString> replaced_;
};

}  // namespace wendle
