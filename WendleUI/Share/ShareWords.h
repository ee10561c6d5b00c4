#pragma once
#include "Common/Date.h"
#include "WendleCore/Share/ShareState.h"

#include <QString>
#include <optional>

namespace wendle {
class ShareServer;
}

// The sentences of sharing a board on screen: the Share button, the share
// panel and its status line, the sharing note, the "Shared with clients"
// screen and the share service's address in the settings.
namespace wendle::ShareWords {

QString shareButton();
QString shareTip();

// The panel.
QString switchTitle();
QString switchOnLine();
QString switchOffLine();
QString switchingOff();
QString copyLink();
QString copied();
QString copyTip();
QString askToApprove();
QString allowComments();
QString allowDownload();
QString requirePassword();
QString passwordPlaceholder();
QString showPassword();
QString hidePassword();
QString newLink();
QString newLinkTitle();
QString newLinkQuestion();
QString newLinkConfirm();
QString cancel();
QString tryAgain();

// The status line, by what holds first.
enum class Status { starting, notOnline, sending, changed, notReached, current };
// `failed`: the last push of the page met a problem (the panel shows it).
Status status(bool published, bool busy, bool sending, bool needsUpdate, bool failed);
QString statusText(Status status, std::optional<Date> published);

// The sharing note: where links go, or why sharing is off.
QString note(const ShareServer& server);
QString settingsLink();

// The "Shared with clients" screen.
QString sharedTitle();
QString sharedEmpty();
QString live();
QString notOnlineYet();
// The sentences of a link that is not online and of changes on their way, which the phone panel says too.
QString notOnlineTryAgain();
QString sendingYourChanges();
QString sendingNow();
QString opened(qsizetype times);
QString replyKind(ShareReply::Kind kind);
// "phone", "tablet", "computer", else "Screen not known".
QString device(const ShareOpening& opening);
QString replies();
QString openings();
QString noReplies();
QString noOpenings();
QString pickARow();

// The settings' address field.
QString serviceSection();
QString serviceTitle();
QString servicePlaceholder();
QString serviceNote();
QString notAnAddress();
// A good address the settings file could not keep.
QString addressNotKept();

}  // namespace wendle::ShareWords
