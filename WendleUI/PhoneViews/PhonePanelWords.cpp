/*
 * Supplies the phone panel's sentences and picks the one that describes the link right now.
 * status() boils five inputs down to one Status, and statusText() puts that value into words,
 * adding a time only when the link is up to date. Neither keeps state, so the panel can ask again
 * whenever something changes. Wordings that the panel has in common with other sharing views come
 * from ShareWords.
 */
#include "WendleUI/PhoneViews/PhonePanelWords.h"

#include "WendleModel/Phones/PhoneWords.h"
#include "WendleUI/Share/ShareWords.h"

#include <QLocale>

namespace wendle::PhonePanelWords {

QString switchTitle() { return QStringLiteral("Share the shot list"); }
QString switchOnLine() {
    return QStringLiteral("Anyone with the link can open the shot list and the board on their phone, and tick shots off.");
}
QString switchOffLine() {
    return QStringLiteral("Switch on to get a link your crew can open on their phones and tick shots off.");
}
QString switchingOff() {
    return QStringLiteral("Switching off\u2026 The link keeps working until the server hears (this computer may be "
                          "offline). Veskar Wendle keeps trying.");
}
QString scan() { return QStringLiteral("Scan this with a phone's camera to open it, or copy the link and send it."); }
QString scanTip() { return QStringLiteral("Point your phone's camera at this to open the link"); }
QString copyLink() { return QStringLiteral("Copy link"); }
QString copied() { return QStringLiteral("Copied"); }
QString copyTip() { return QStringLiteral("Copies the link, ready to paste in a message"); }
QString crewOnly() {
    return QStringLiteral("The whole shot list shows, lens and talent included, so only give it to your crew.");
}
QString tryAgain() { return QStringLiteral("Try again"); }
QString shareTip() {
    return QStringLiteral("Share the shot list: a link (or code to scan) to open it on a phone and tick shots off");
}

// The order of the tests is the order of precedence: before the first send only `busy` counts, and
// a running step hides both `needsUpdate` and `failed`. The step is recognised by its text, so
// whoever sets it must use PhoneWords::addingBoard() itself; any other text, even an empty one,
// reads as sending. Sent, no step, `needsUpdate` and `failed` gives notReached; with `needsUpdate`
// false the same input gives current.
Status status(bool sent, bool busy, const std::optional<QString>& step, bool needsUpdate, bool failed) {
    if (!sent) return busy ? Status::starting : Status::notOnline;
    if (step) return *step == PhoneWords::addingBoard() ? Status::addingBoard : Status::sending;
    if (!needsUpdate) return Status::current;
    return failed ? Status::notReached : Status::changed;
}

QString statusText(Status status, std::optional<Date> sent) {
    switch (status) {
    case Status::starting:
        return QStringLiteral("Putting the shot list online in the background. The link opens in a few seconds.");
    case Status::notOnline:
        return ShareWords::notOnlineTryAgain();
    case Status::addingBoard:
        return QStringLiteral("The link works now. The board is on its way and shows on the phones when it's up.");
    case Status::sending: return ShareWords::sendingYourChanges();
    case Status::changed: return QStringLiteral("Live. Your changes go to the phones a few seconds after you stop.");
    case Status::notReached: return QStringLiteral("Live, but your latest changes haven't reached the phones.");
    // The one state that goes on below the switch, as its sentence depends on the date.
    case Status::current: break;
    }
    // A moment no real date can be (a damaged or hostile record's) is left out.
    if (!sent || !sent->isReal())
        return QStringLiteral("Live and up to date. Ticks made on the phones come back here by themselves.");
    // Shown in this computer's time zone and in the locale's short format.
    const QString when = QLocale().toString(sent->toQDateTime().toLocalTime(), QLocale::ShortFormat);
    return QStringLiteral("Live and up to date (") + when +
           QStringLiteral("). Ticks made on the phones come back here by themselves.");
}

}  // namespace wendle::PhonePanelWords
