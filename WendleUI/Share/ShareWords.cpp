/*
 * Supplies the wording for sharing, mostly one fixed sentence per function, so that several
 * screens can say the same thing alike. The others choose a sentence from state handed to them and
 * keep none themselves. For the status line, status() first reduces five flags to one Status, and
 * statusText() then turns that into words, adding the time of publishing where it applies.
 */
#include "WendleUI/Share/ShareWords.h"

#include "WendleSync/ShareServer.h"

#include <QLocale>

namespace wendle::ShareWords {

QString shareButton() { return QStringLiteral("Share"); }
QString shareTip() { return QStringLiteral("Share a private link to this board"); }

QString switchTitle() { return QStringLiteral("Share with a link"); }
QString switchOnLine() { return QStringLiteral("Anyone with the link can see this board."); }
QString switchOffLine() { return QStringLiteral("Switch on to get a private link for your client."); }
QString switchingOff() {
    return QStringLiteral("Switching off\u2026 The link keeps working until the server hears (this computer may be "
                          "offline). Veskar Wendle keeps trying.");
}
// This and copied() are the two captions of one button, which switches between them.
QString copyLink() { return QStringLiteral("Copy link"); }
QString copied() { return QStringLiteral("Copied"); }
QString copyTip() { return QStringLiteral("Copies the link, ready to paste in a message"); }
QString askToApprove() { return QStringLiteral("Ask clients to approve"); }
QString allowComments() { return QStringLiteral("Allow comments"); }
QString allowDownload() { return QStringLiteral("Allow PDF download"); }
QString requirePassword() { return QStringLiteral("Require a password"); }
QString passwordPlaceholder() { return QStringLiteral("Password"); }
// Names the action a press will take: it stands while the password is masked, and hidePassword()
// while it is readable.
QString showPassword() { return QStringLiteral("Show"); }
QString hidePassword() { return QStringLiteral("Hide"); }
QString newLink() { return QStringLiteral("Make a new link\u2026"); }
QString newLinkTitle() { return QStringLiteral("Make a new link?"); }
QString newLinkQuestion() { return QStringLiteral("The old link stops working for everyone who has it."); }
QString newLinkConfirm() { return QStringLiteral("Make a new link"); }
QString cancel() { return QStringLiteral("Cancel"); }
QString tryAgain() { return QStringLiteral("Try again"); }

// The order of the tests decides. `failed` counts only when an update is needed, so an old problem
// with nothing left to send still gives current. Published, not sending, needing an update and
// failed gives notReached; the same without the failure gives changed.
Status status(bool published, bool busy, bool sending, bool needsUpdate, bool failed) {
    // `sending` is not asked for here: a first send under way is starting, not sending, since
    // there is no live page yet to bring up to date.
    if (!published) return busy ? Status::starting : Status::notOnline;
    if (sending) return Status::sending;
    if (!needsUpdate) return Status::current;
    return failed ? Status::notReached : Status::changed;
}

// `published` matters to the current status only; the other sentences leave the time out.
QString statusText(Status status, std::optional<Date> published) {
    switch (status) {
    case Status::starting: return QStringLiteral("Putting the board online. The link opens in a few seconds.");
    case Status::notOnline:
        return notOnlineTryAgain();
    case Status::sending: return sendingYourChanges();
    case Status::changed: return QStringLiteral("Live. Your changes go to your client a few seconds after you stop.");
    case Status::notReached: return QStringLiteral("Live, but your latest changes haven't reached your client.");
    // Leaves the switch for the dated sentence below. With no default label, compilers that check
    // switches over enums can point out a newly added Status.
    case Status::current: break;
    }
    // A moment no real date can be (a damaged or hostile record's) is left out.
    if (!published || !published->isReal()) return QStringLiteral("Live and up to date.");
    // Shown in the computer's own time zone and in the short form of the default locale, so the
    // same moment reads differently from one computer to another.
    const QString when = QLocale().toString(published->toQDateTime().toLocalTime(), QLocale::ShortFormat);
    return QStringLiteral("Live and up to date (") + when + QStringLiteral(").");
}

// The test for online() comes first because the last sentence names the server's host, which needs
// an address to be set. A server on this computer is told apart before that, so its host is not
// shown.
QString note(const ShareServer& server) {
    if (!server.online())
        return QStringLiteral("Sharing isn't switched on yet. Add your share service's address in Veskar Wendle "
                              "Settings.");
    if (server.isThisComputer()) return QStringLiteral("Links go through the test share server on this computer.");
    return QStringLiteral("Links go through ") + server.base().host() +
           QStringLiteral(". Only what you share leaves this computer.");
}
QString settingsLink() { return QStringLiteral("Settings\u2026"); }

QString sharedTitle() { return QStringLiteral("Shared with clients"); }
QString sharedEmpty() { return QStringLiteral("No board is shared yet. Open a board and choose Share."); }
QString live() { return QStringLiteral("Live"); }
QString notOnlineYet() { return QStringLiteral("Not online yet"); }
QString notOnlineTryAgain() {
    return QStringLiteral("Not online right now, so the link won't open yet. Try again to put it online.");
}
QString sendingYourChanges() { return QStringLiteral("Sending your changes."); }
QString sendingNow() { return QStringLiteral("Sending\u2026"); }
// Zero and anything below it read the same. So 0 gives "Not opened yet", 1 gives "Opened once" and
// 5 gives "Opened 5 times".
QString opened(qsizetype times) {
    if (times <= 0) return QStringLiteral("Not opened yet");
    if (times == 1) return QStringLiteral("Opened once");
    return QStringLiteral("Opened %1 times").arg(times);
}
QString replyKind(ShareReply::Kind kind) {
    switch (kind) {
    case ShareReply::Kind::approved: return QStringLiteral("Approved");
    case ShareReply::Kind::changes: return QStringLiteral("Asked for changes");
    case ShareReply::Kind::comment: return QStringLiteral("Commented");
    }
    // Reached only by a value outside the three kinds, which gives an empty string.
    return {};
}
// An opening whose kind cannot be told and a value outside the enum end in the same words, so the
// caller always gets something to show.
QString device(const ShareOpening& opening) {
    const std::optional<ShareOpening::Device> kind = opening.kind();
    if (!kind) return QStringLiteral("Screen not known");
    switch (*kind) {
    case ShareOpening::Device::phone: return QStringLiteral("phone");
    case ShareOpening::Device::tablet: return QStringLiteral("tablet");
    case ShareOpening::Device::computer: return QStringLiteral("computer");
    }
    return QStringLiteral("Screen not known");
}
QString replies() { return QStringLiteral("Replies"); }
QString openings() { return QStringLiteral("Openings"); }
QString noReplies() { return QStringLiteral("No replies yet."); }
QString noOpenings() { return QStringLiteral("Nobody has opened the link yet."); }
QString pickARow() { return QStringLiteral("Pick a board to read who opened it and what they answered."); }

QString serviceSection() { return QStringLiteral("Sharing"); }
QString serviceTitle() { return QStringLiteral("Share service"); }
QString servicePlaceholder() { return QStringLiteral("https://share.example.com"); }
// The empty field it speaks of is the state in which note() says that sharing isn't switched on
// yet.
QString serviceNote() {
    return QStringLiteral("Client links and phone links go through this service. Leave it empty to keep sharing off.");
}
QString notAnAddress() {
    return QStringLiteral("That isn't a share service address. Use an https address with only a host, such as "
                          "https://share.example.com.");
}
QString addressNotKept() {
    return QStringLiteral("That address couldn't be kept: the settings file can't be written. Sharing still uses the "
                          "one before.");
}

}  // namespace wendle::ShareWords
