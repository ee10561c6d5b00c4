/*
 * Supplies the words of the home screen, the project cards and the delete alert. Most are fixed
 * strings; the rest are joined from a count, a title or the platform's own words for computer and
 * file manager. The card menu's handoff items come from HandoffViewWords, so they read the same as
 * elsewhere.
 */
#include "WendleUI/HomeView/HomeWords.h"

#include "WendleUI/Handoff/HandoffViewWords.h"

#include "Common/PlatformWords.h"
#include "WendleModel/WendleWords.h"

namespace wendle::HomeWords {

QString allProjects() { return QStringLiteral("All projects"); }
QString projectsHeading() { return QStringLiteral("Projects"); }
QString sharedWithClients() { return QStringLiteral("Shared with clients"); }
QString layouts() { return QStringLiteral("Layouts"); }
QString settings() { return QStringLiteral("Settings"); }

QString projectCount(qint64 count) {
    // Only exactly 1 takes the singular; 0 gets the "s".
    return QString::number(count) + QStringLiteral(" project") + (count == 1 ? QString() : QStringLiteral("s"));
}

QString newProject() { return QStringLiteral("New project"); }
QString yourFirstBoard() { return QStringLiteral("Your first board"); }
QString starterLead() { return QStringLiteral("Start however suits you. You can change everything later."); }
QString pickLayout() { return QStringLiteral("Pick a layout"); }
QString pickLayoutLine() { return QStringLiteral("Production, or one of your own"); }
QString dropHeroVideo() { return QStringLiteral("Drop a hero video"); }
QString dropHeroVideoLine() {
    return QStringLiteral("Drag it here from your ") + PlatformWords::fileManager + QStringLiteral(". It plays at the top.");
}
QString blankBoard() { return QStringLiteral("Blank board"); }
QString blankBoardLine() { return QStringLiteral("An empty canvas"); }
QString untitledBoard() { return WendleWords::untitledBoard(); }
QString draft() { return QStringLiteral("Draft"); }
QString edited(const QString& relative) { return QStringLiteral("edited ") + relative; }
// The away banner's lead has the same words in HandoffViewWords::awayLead, as a separate string. A
// new wording has to be made in both.
QString onOtherComputer() { return QStringLiteral("On your other ") + PlatformWords::computer; }
QString backFromOtherComputer() { return QStringLiteral("Back from your other ") + PlatformWords::computer; }

QString shotCount(qint64 done, qint64 total) {
    // The numbers are written as given. ProjectCard asks for this line only when a board has
    // shots, so "0/0 shots" doesn't come from there.
    return QString::number(done) + u'/' + QString::number(total) + QStringLiteral(" shots");
}

QString openBoard(const QString& title) { return QStringLiteral("Open ") + title; }
QString deleteTip() { return QStringLiteral("Delete this board"); }

QString deleteTitle(const QString& title) {
    // The curly quotes are added here, so the title has to come without them. Only a truly empty
    // title becomes "this board"; one made of spaces is quoted as it is.
    const QString what = title.isEmpty() ? QStringLiteral("this board") : QStringLiteral("\u201C") + title + QStringLiteral("\u201D");
    return QStringLiteral("Delete ") + what + u'?';
}

QString deleteMessage(bool linksOn) {
    const QString start = QStringLiteral("Its pictures, notes and shot list go too (any boards inside it as well)");
    // This part opens with the full stop that ends the sentence before it and has none at its own
    // end, because the two endings differ. Without links the text closes "(Ctrl+Z)."; with links
    // it closes "(Ctrl+Z), but the links stay off.", as undoing the deletion doesn't switch them
    // on again.
    const QString untouched = QStringLiteral(". Videos and photos you added from your ") + PlatformWords::fileManager +
                              QStringLiteral(" aren't touched. You can undo this until you quit (Ctrl+Z)");
    if (linksOn)
        return start + QStringLiteral(", and its links stop working for everyone who has them") + untouched +
               QStringLiteral(", but the links stay off.");
    return start + untouched + u'.';
}

QString deleteButton() { return QStringLiteral("Delete"); }
QString cancelButton() { return QStringLiteral("Cancel"); }

QString menuOpen() { return QStringLiteral("Open"); }
QString menuOpenShotList() { return QStringLiteral("Open shot list"); }
// The menu's move and take-back items end in an ellipsis, as a question follows them; bringing a
// board here has none.
QString menuSendAway() { return HandoffViewWords::moveItem(); }
QString menuBringHere() { return HandoffViewWords::bringHere(); }
QString menuTakeBack() { return HandoffViewWords::takeBackItem(); }
QString menuDelete() { return QStringLiteral("Delete board\u2026"); }

QString alertTitle() { return QStringLiteral("Veskar Wendle"); }

QString boardPageNote() { return QStringLiteral("This board opens here."); }

}  // namespace wendle::HomeWords
