#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Share/ShootDay.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Phones/PhonesReach.h"
#include "WendleModel/Sharing/PageVersionMemo.h"
#include "WendleModel/Sharing/SendProgress.h"
#include "WendleSync/ShareServer.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <map>
#include <optional>
#include <set>

namespace wendle {

class BoardSharing;

// The crew's phone link of each board: a capability address that shows the
// board's shot list, scene by scene, on the crew's phones on the shoot day.
// The link is switched on, renewed and off here (each a quiet change of the
// board), its page is built and versioned, and sends put the page online: the
// frames, logo and preview uploaded where the service lacks them, the page put
// first without the board and then with it, and what went out recorded on the
// link. A send watches its link all along: once it is off, renewed or gone,
// no more uploads start, no more puts go, and a page put meanwhile is taken
// off the service again.
//
// Its state (the boards being started, the problems of the last sends, the
// sends in progress, the version memo) lives on the model's thread and is
// said with `changed`. Keys are the phone keys: "s:" and the board id in
// upper case.
class BoardPhones final : public QObject {
    Q_OBJECT

public:
    // `sharing`: the client page of the board, the web copies and the
    // measured card heights.
    BoardPhones(FeatureHost& host, BoardSharing& sharing, PhonesReach reach, QObject* parent = nullptr);
    ~BoardPhones() override;

    static QString phoneKey(const QUuid& board);

    // ---- The page and its version (BoardPhones.cpp) ----
    // The whole page as it goes before its upload, with the present studio settings.
    ShootDaySnapshot shootDaySnapshot(const Board& board, const CardHeights& heights) const;
    // The version of what would be sent now; remembered while the board, the
    // heights of its own cards and the studio settings stay. None for an
    // unknown board or a page that cannot be written.
    std::optional<QString> phoneVersion(const Board& of, const CardHeights& heights);
    std::optional<QString> phoneVersion(const QUuid& board, const CardHeights& heights);

    // ---- The link (BoardPhonesLinks.cpp) ----
    // A new link unless one is on.
    void phoneLinkOn(const QUuid& board);
    // Off here at once, the board's queued ticks dropped, and its switch-off
    // queued for the service whether sharing is on or not.
    void phoneLinkOff(const QUuid& board);
    // The link off and a new one in its place, not online yet.
    void newPhoneLink(const QUuid& board);
    // The first upload of a link that is on and not online, in the background;
    // empty heights: the heights the board screen measured last.
    void startPhoneSharing(const QUuid& board, const CardHeights& heights);
    // The link's address at once, its first upload started when needed; none
    // while the board has no link on.
    std::optional<QUrl> phoneLinkNow(const QUuid& board, const CardHeights& heights);
    // The address once the link is online (its first upload awaited); fails as
    // that upload does.
    QFuture<std::optional<QUrl>> phoneLinkToCopy(const QUuid& board, const CardHeights& heights);
    // The page online is older than the board: on, online, another version.
    bool phoneNeedsUpdate(const QUuid& board, const CardHeights& heights);
    // Forgets what went to another share service: when the host of the
    // service differs from `kept`, the one kept under "shareServerHost" (or
    // none is kept), every board's client page and phone page count as not
    // online; the service's host is then given back, to be kept.
    std::optional<QString> forgetSharesIfServerChanged(const std::optional<QString>& kept);

    // The board's link while it is on with this token.
    std::optional<PhoneLink> currentPhoneLink(const QUuid& board, const QString& token) const;

    // ---- Sending (BoardPhonesSend.cpp) ----
    // The page put online after the sends asked for before it: a failed task
    // (ShareServer::Problem switchedOff) at once while sharing is off, and one
    // failed with ShareWork::BoardGone for a board that is not here (also one
    // gone before its turn); else the send's own outcome. A board without a
    // link on sends nothing.
    Tasks::Task sendToPhone(const QUuid& board, const CardHeights& heights);
    // A live push of the page online: sent as above, and what it met kept in
    // shareProblems until a push goes, while the link it went for is on. Ends
    // as the send did, once that is kept.
    Tasks::Task pushToPhone(const QUuid& board, const CardHeights& heights);

    // ---- State, said with `changed` ----
    const std::set<QUuid>& startingPhone() const { return startingPhone_; }
    const std::map<QString, QString>& shareProblems() const { return shareProblems_; }
    const std::map<QString, SendProgress>& sending() const { return sending_; }

signals:
    void changed();

private:
    // The send itself, run by the board's chain (BoardPhonesSend.cpp).
    Tasks::Task runPhoneSend(const QUuid& board, const CardHeights& heights, const ShareServer& server);
    void setSending(const QString& key, std::optional<SendProgress> progress);
    // `token`: of the link the first upload started for.
    void startEnded(const QUuid& board, const QString& token, const Tasks::Task& sent);
    void pushEnded(const QUuid& board, const QString& token, const Tasks::Task& sent);

    FeatureHost& host_;
    BoardSharing& sharing_;
    PhonesReach reach_;
    PageVersionMemo versionMemo_;
    std::set<QUuid> startingPhone_;
    std::map<QString, QString> shareProblems_;
    std::map<QString, SendProgress> sending_;
};

}  // namespace wendle
