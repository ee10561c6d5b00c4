#pragma once
#include <QString>

namespace wendle {

// Every sentence of the free cards: their faces, pill and menu.
namespace CardWords {

// Placeholders of the card fields and faces.
QString typeSomething();
QString heading();
QString dropAPhotoHere();
QString addACaption();
QString linkTitle();
QString pasteAWebAddress();
// A link card without an address, its hint, and its button with the button's help.
QString pasteALink();
QString typeAWebAddress();
QString openLink();
QString openLinkHelp(const QString& address);
// The card menu's way to the same.
QString openInBrowser();
QString openDocument();
QString openBoard();
QString videoMissing();
QString document();
QString readItInFull();
QString column();
QString dragCardsIn();
QString boardName();
QString boardInside();
// "1 thing inside · …", "3 things inside · …", "Empty · …".
QString boardCount(long long n);
QString list();
QString item();
QString addItem();
QString name();
QString pickAColour();
QString noColour();
QString placeName();
QString placeDetail();
QString dropAPhoto();
QString roleAndSizes();
QString profileField();
QString openProfile();
QString dropAFrame();
QString whatsTheShot();
// "Shot " and the number or title.
QString shot(const QString& number);
QString shotList();
QString openShotList();
QString onShotList();
// A shot's tick and its menu item: "Mark not shot" when it is shot, else "Mark shot".
QString markShot(bool done);
QString sampleScreen();
QString removeVideoHelp();
QString findFrames();
QString findFramesHelp();
QString chooseColour();

// The pill and the card menu.
QString pastePhoto();
QString pastePhotoHelp();
QString type();
QString typeHelp();
QString cropAndTurn();
QString cropAndTurnHelp();
QString cardColour();
QString deleteCard();
QString deleteHelp();
QString viewFullSize();
QString makeShot();
QString takeColours();
// The resize handle's help: wider, and taller for the kinds whose height is free.
QString resizeHelp(bool taller);

}  // namespace CardWords
}  // namespace wendle
