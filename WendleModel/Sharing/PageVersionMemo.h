#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Production/StudioSettings.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <map>
#include <optional>

namespace wendle {

// The versions of shared pages (a client page, a shoot day) by their link key,
// each remembered with what its page was built from: the board, the heights
// of the board's own cards and the studio settings. Building, writing and
// hashing a page is costly and its version is asked at every change of the
// boards; an unchanged board answers from here.
class PageVersionMemo {
public:
    // Makes the version from the heights of the board's own cards.
    using Make = std::function<std::optional<QString>(const CardHeights& own)>;

    // The version remembered under the key while the board, its own cards'
    // heights and the settings are those it was made from; else made now and
    // remembered in place of the old.
    std::optional<QString> version(const QString& key, const Board& board, const CardHeights& heights,
                                   const StudioSettings& settings, const Make& make);
    // Forgets the versions of the boards that are gone.
    void forgetGone(const std::function<bool(const QUuid& board)>& gone);

private:
    struct Memo {
        Board board;
        CardHeights heights;  // of the board's own cards
        StudioSettings settings;
        std::optional<QString> version;
    };
    std::map<QString, Memo> memos_;
};

}  // namespace wendle
