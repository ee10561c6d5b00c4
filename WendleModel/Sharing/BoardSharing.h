#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Share/ShareSnapshot.h"
#include "WendleModel/FeatureHost.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QUuid>
#include <optional>

namespace wendle {

// Sharing boards with clients: the page a client link (and a shoot day's
// board page) shows of a board, built from the board, the studio settings and
// the cards' measured heights, and its bytes. The page shows what the
// read-only board shows and nothing more, and the same board always gives the
// same bytes, so comparing them tells whether the page online is current.
class BoardSharing final : public QObject {
    Q_OBJECT

public:
    explicit BoardSharing(FeatureHost& host, QObject* parent = nullptr);
    ~BoardSharing() override;

    // The page of the board with the present studio settings; never fails.
    // Quick enough for the GUI thread; work that should not wait on it uses
    // pageLater.
    ShareSnapshot shareSnapshot(const Board& board, const CardHeights& heights) const;
    // The same page of the board as it stands now, built on a worker thread
    // over that board; none for an unknown board. It lands on the GUI thread,
    // and nowhere once the sharing is gone.
    QFuture<std::optional<ShareSnapshot>> pageLater(const QUuid& board, const CardHeights& heights);
    // The snapshot encoder: the page as compact JSON with sorted keys, written
    // by the process's one JSON writer; fails on a number that is not finite.
    static JsonKit::Result<QByteArray> encode(const ShareSnapshot& page);

signals:
    void changed();

private:
    QString videosFolder() const;

    FeatureHost& host_;
};

}  // namespace wendle
