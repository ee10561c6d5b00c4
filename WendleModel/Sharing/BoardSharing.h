#pragma once
#include "Common/JsonKit.h"
#include "Common/Tasks.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Share/ShareSnapshot.h"
#include "WendleModel/Drawings.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Sharing/PageVersionMemo.h"
#include "WendleModel/Sharing/SendProgress.h"
#include "WendleModel/Sharing/SharingReach.h"
#include "WendleModel/Sharing/WebCopies.h"
#include "WendleSync/ShareServer.h"
#include "WendleSync/ShareSetting.h"
#include "WendleSync/SwitchOffs.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <exception>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

class HelperFrameExtractor;

// Sharing boards with clients: the page a client link (and a shoot day's
// board page) shows of a board, built from the board, the studio settings and
// the cards' measured heights, and its bytes. The page shows what the
// read-only board shows and nothing more, and the same board always gives the
// same bytes, so comparing them tells whether the page online is current.
//
// It also sends boards: the share version that tells whether the page online
// is current, the sends of a board queued one after another with their
// progress (`sending`), the web copies and the upload of what the service
// lacks, and the client link's switching on, renewal, options and switch-off.
// The work on each link (client sends and the crew phones' alike) runs in its
// order through the chain of the board's document, and the links switched off
// wait in `switchOffs` until the service has confirmed them.
class BoardSharing final : public QObject {
    Q_OBJECT

public:
    using Reach = SharingReach;

    explicit BoardSharing(FeatureHost& host, Reach reach = {}, QObject* parent = nullptr);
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

    // ---- Sending (BoardSharingSend.cpp) ----
    // The key of a board's client share in `sending` and its send chain.
    static QString clientKey(const QUuid& board);
    // The fingerprint of what the board's page would be now and whether
    // clients may download it; none for an unknown board or a page that
    // cannot be written. Remembered while the board, the heights of its own
    // cards and the studio settings stay.
    std::optional<QString> shareVersion(const QUuid& board, const CardHeights& heights);
    // Sends the board's page now, after the sends asked for before it: a
    // failed task (ShareServer::Problem switchedOff) at once while sharing is
    // off, and one failed with ShareWork::BoardGone for a board that is not
    // here (also one gone before its turn); else the send's own outcome.
    Tasks::Task shareNow(const QUuid& board, const CardHeights& heights, bool freshPDF);
    // The sends in progress by key; said with `changed`.
    const std::map<QString, SendProgress>& sending() const { return sending_; }
    // The web copies of a page's media into the upload set, with this
    // feature's picture cache and video makers (the phone sends use them too).
    // `board`: the board the page was built from; a video whose copy lies in
    // the store's videos folder by another path than the folder's own (a
    // linked home) is made from that copy, found on the worker.
    QFuture<ShareMediaTable> makeWebCopies(ShareMediaTable media, std::shared_ptr<UploadSet> uploads, bool videos,
                                           SendSeams seams, FeatureHost::BoardHandle board);

    // ---- Work on a link in order, and the switch-offs (BoardSharingChains.cpp) ----
    // Runs `work` once the work queued earlier on the link `key` names (see
    // SendChain) has ended, however it ended; the task ends as `work`'s does,
    // with its error. The chain is the document's of the board's project; a
    // board that changed documents keeps its link's order.
    Tasks::Task chained(const QString& key, std::function<Tasks::Task()> work);
    // The links switched off here that the service has not yet confirmed
    // ("Switching off…"), kept in the store and retried; said with its own
    // `changed`.
    SwitchOffs& switchOffs() const { return *switchOffs_; }

    // ---- The client link (BoardSharingLinks.cpp), all quiet changes ----
    // A share state with the studio's link defaults when there is none, and
    // a new link, not yet published, when it is not on.
    void shareLinkOn(const QUuid& board);
    // Revokes the link here at once and queues its switch-off on the service.
    void shareLinkOff(const QUuid& board);
    // The link switched off, a new one in its place, not yet published.
    void newShareLink(const QUuid& board);
    // Stored; sent with the link once the board has been published. Options
    // the service did not take (sharing off, a failed call) leave the page
    // counted as not sent, so the next push puts the link with them.
    void setShareOptions(const ShareOptions& options, const QUuid& board);
    // The published link's password was sealed under a key this computer
    // does not hold: it reads as none here, yet the service still asks it of
    // the client. Put without one, the link would lose it, so neither a send
    // nor an option change puts the link until the user gives it a password.
    static bool keepsUnreadPassword(const FeatureHost& host, const QUuid& board);
    // Notes `server` with the board's link before the link is put there, so
    // that its switch-off reaches it whatever the settings name later.
    static void noteServer(FeatureHost& host, const QUuid& board, const ShareServer& server);

    // ---- Live updates (BoardSharingLive.cpp) ----
    // A quick pass 4 s after the last change of the boards pushes every
    // published board whose page is out of date; a full pass 60 s after it
    // also refreshes PDFs clients may download. A failure tries again 30 s
    // later; sharing switched off, or a refusal that no retry changes (too
    // big, the service's storage or boards used up), tries nothing.
    static constexpr double kQuickWait = 4;
    static constexpr double kFullWait = 56;  // after the quick pass
    static constexpr double kRetryWait = 30;
    // The cards' heights as the board screen measured them, merged in.
    const CardHeights& cardHeights() const { return cardHeights_; }
    void mergeCardHeights(const CardHeights& heights);
    // (Re)starts the schedule; nothing while live updates are off.
    void startLiveTimer();
    Tasks::Task pushLive(bool refreshPDF);
    bool liveNeedsPush(const QUuid& board, bool refreshPDF);
    Tasks::Task pushLive(const QUuid& board, bool refreshPDF);
    // Whether a board's push is under way: its send may have ended while its
    // end has still to land, and a pass meanwhile only notes the board again.
    bool livePushing() const { return !liveBusy_.empty(); }
    void liveFailed(const std::exception_ptr& error);

    // ---- What the share panel and the shared screen ask (BoardSharingScreen.cpp) ----
    // The board's link on and its page sent after the sends before it. While
    // sharing is off no link is made (an address that cannot open would
    // look shared) and the task fails with switchedOff. A failure is kept,
    // as the user reads it, in shareProblems under the client key; the next
    // try clears it. So is what a live push of the published page met, until
    // a push goes.
    Tasks::Task putOnline(const QUuid& board, const CardHeights& heights);
    // From putOnline until its send has ended.
    bool isStarting(const QUuid& board) const { return starting_.count(board) > 0; }
    const std::map<QString, QString>& shareProblems() const { return shareProblems_; }
    // On, published, and the page now differs from the one sent (clients'
    // PDF aside).
    bool shareNeedsUpdate(const QUuid& board, const CardHeights& heights);
    // The service's openings and replies of each board's link, at most
    // kActivityCalls calls at once, stored quietly; a failed call is logged
    // and changes nothing. The task ends when every call has. Of each list
    // the newest kKeptActivity are kept, whatever the service sends.
    static constexpr int kActivityCalls = 4;
    static constexpr std::size_t kKeptActivity = 1000;
    Tasks::Task refreshShareActivity(const std::vector<QUuid>& boards);

    // ---- The share service's address in the settings (BoardSharingScreen.cpp) ----
    // The address kept under "shareServer"; empty while none is. From memory.
    QString serverAddress() const;
    // The clean form of an https address with a host alone, or empty for
    // empty text (sharing off); none for anything else.
    static std::optional<QString> cleanServerAddress(const QString& text);
    // Takes an https address with a host alone, in its clean form, or empty
    // text (sharing off); false, keeping the old one, for anything else. What
    // is taken is written off the GUI thread after the addresses taken before,
    // and held once the file took it: then `serverKept` and `changed`. When
    // the settings file cannot be written (said in the log) the address stays
    // as it was and `serverNotKept` holds until an address is kept.
    bool setServerAddress(const QString& text);
    bool keepingServer() const { return keeping_ > 0; }
    bool serverNotKept() const { return notKept_; }
    // The host kept beside the address for the links made there; none while
    // none is (from memory). Keeping it writes it off the GUI thread too.
    std::optional<QString> keptServerHost() const { return setting_.host(); }
    void keepServerHost(const QString& host);
    // Waits until the settings asked for are written (quitting).
    void finishSettingWrites() { settingWrites_.waitForDone(); }
    // The settings file the address lives in (empty: the program's settings).
    void setSettingsFile(const QString& path) { setting_ = ShareSetting(path); }

signals:
    void changed();
    // A new address was kept: links made on the service before were made there only.
    void serverKept();

private:
    QString videosFolder() const;
    // The switch-offs read from the store, their work on the links' chains.
    std::unique_ptr<SwitchOffs> makeSwitchOffs();
    // The send itself, run by the board's chain (BoardSharingSend.cpp).
    Tasks::Task sendBoard(const QUuid& board, const CardHeights& heights, const ShareServer& server, bool freshPDF);
    void setSending(const QString& key, std::optional<SendProgress> progress);
    // Live pushes (BoardSharingLive.cpp): whether the crew phones' page of the
    // board needs a push (out of date, its cards measured); a send's failure
    // handed on; the push of the board ended, or its round again while another
    // was asked for.
    bool phoneNeedsPush(const QUuid& board);
    void pushEnded(const Tasks::Task& sent);
    // What the push of a published page met, kept in shareProblems under the
    // client key until a push goes, while `link` is the board's link on.
    void keepPushProblem(const QUuid& board, const QUuid& link, const Tasks::Task& sent);
    // The finished task's failure as the user reads it; none when it ended well.
    static std::optional<QString> failureText(const Tasks::Task& task);
    void endPush(const QUuid& board, const Tasks::Promise& promise, const std::shared_ptr<std::function<void()>>& round);
    WebCopies::Makers makers(const FeatureHost::BoardHandle& board);
    SendSeams seamsFor(const QString& key, const QUuid& board, const QUuid& link);
    // The service's lists of the board's present link put in it, quietly.
    void storeActivity(const QUuid& board, const std::vector<ShareServer::LinkActivity>& links);
    // The link's options are not known to be on the service: its page counts
    // as not sent (quietly), so that a push puts page and link again.
    void optionsNotSent(const QUuid& board, const QUuid& link);

    FeatureHost& host_;
    Reach reach_;
    PageVersionMemo versionMemo_;
    std::map<QString, SendProgress> sending_;
    std::shared_ptr<WebCopies::Cache> webCopyCache_;
    std::shared_ptr<HelperFrameExtractor> mediaReader_;
    CardHeights cardHeights_;
    // The schedule now running: a wait whose generation is no longer this
    // one was cancelled and wakes to nothing.
    quint64 liveGeneration_ = 0;
    std::set<QUuid> liveBusy_;
    std::set<QUuid> liveAgain_;
    bool recordingSend_ = false;  // made the first time a video is copied
    std::set<QUuid> starting_;
    std::map<QString, QString> shareProblems_;
    ShareSetting setting_;
    int keeping_ = 0;
    bool notKept_ = false;
    // The settings' writes, one at a time, in the order asked for.
    QThreadPool settingWrites_;
    // The switch-offs' last write on the save queue (a failure's words).
    QFuture<std::optional<QString>> switchOffsWritten_;
    std::unique_ptr<SwitchOffs> switchOffs_;  // last: its passes reach the members above
};

}  // namespace wendle
