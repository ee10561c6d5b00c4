#pragma once
#include <QString>

namespace wendle {

// Every sentence of the planning area's home screen, sidebar and project cards.
namespace HomeWords {

QString allProjects();
// The sidebar's heading and rows.
QString projectsHeading();
QString sharedWithClients();
QString layouts();
QString settings();
// "0 projects", "1 project", "12 projects".
QString projectCount(qint64 count);
QString newProject();
QString yourFirstBoard();
QString starterLead();
// The starter's three choices: titles and subtitles.
QString pickLayout();
QString pickLayoutLine();
QString dropHeroVideo();
QString dropHeroVideoLine();
QString blankBoard();
QString blankBoardLine();
QString untitledBoard();
QString draft();
// "edited " and the moment relative to now.
QString edited(const QString& relative);
QString onOtherComputer();
QString backFromOtherComputer();
// "3/12 shots".
QString shotCount(qint64 done, qint64 total);
// "Open " and the title shown on the card.
QString openBoard(const QString& title);
QString deleteTip();
// "Delete “Pitch deck”?", or "Delete this board?" without a title.
QString deleteTitle(const QString& title);
// What goes with the board; the links sentence when a client or phone link is on.
QString deleteMessage(bool linksOn);
QString deleteButton();
QString cancelButton();

// The context menu of a project card.
QString menuOpen();
QString menuOpenShotList();
QString menuSendAway();
QString menuBringHere();
QString menuTakeBack();
QString menuDelete();

// The alert of the planning area.
QString alertTitle();

// The empty board page shown for an open board until the board screen draws it.
QString boardPageNote();

}  // namespace HomeWords
}  // namespace wendle
