/*
 * Supplies the wording of the free cards, looked up at each call rather than stored, so a
 * translator installed later takes effect the next time a text is asked for. Most functions pass a
 * fixed English text through t; a few fill in a number or address, choose between two texts, or
 * borrow the wording of the shot list and the add-shot panel so that both places read alike.
 */
#include "WendleUI/Canvas/CardWords.h"

#include "WendleUI/AddShot/AddShotWords.h"
#include "WendleUI/ShotList/ShotListWords.h"

#include <QCoreApplication>

namespace wendle::CardWords {

namespace {

// All texts share the context "FreeCards", which must match the one in the translation files.
// Without a translation the English text itself comes back.
QString t(const char* text) { return QCoreApplication::translate("FreeCards", text); }

}  // namespace

QString typeSomething() { return t("Type something…"); }
QString heading() { return t("Heading"); }
QString dropAPhotoHere() { return t("Drop a photo here"); }
QString addACaption() { return t("Add a caption"); }
QString linkTitle() { return t("Title"); }
QString pasteAWebAddress() { return t("Paste or type a web address"); }
QString pasteALink() { return t("Paste a link"); }
QString typeAWebAddress() { return t("Click twice to type a web address"); }
QString openLink() { return t("Open"); }
// The address is put in after translation, so the translated text has to keep its %1.
QString openLinkHelp(const QString& address) { return t("Open %1 in your browser").arg(address); }
QString openInBrowser() { return t("Open in Browser"); }
QString openDocument() { return t("Open Document"); }
QString openBoard() { return t("Open Board"); }
QString videoMissing() { return t("Video missing"); }
QString document() { return t("Document"); }
QString readItInFull() { return t("Double-click to read it in full"); }
QString column() { return t("Column"); }
QString dragCardsIn() { return t("Drag cards in here"); }
QString boardName() { return t("Board name"); }
QString boardInside() { return t("A board inside this one · double-click to open"); }
QString list() { return t("List"); }
// Also stands in for a list row without text in the card's menu, where an entry would otherwise be
// blank.
QString item() { return t("Item"); }
QString addItem() { return t("Add item"); }
QString name() { return t("Name"); }
QString pickAColour() { return t("Pick a colour"); }
// Shown on a swatch's code line when the card's text can't be read as a colour.
QString noColour() { return t("—"); }
QString placeName() { return t("Place name"); }
QString placeDetail() { return t("Address, permits, notes"); }
QString dropAPhoto() { return t("Drop a photo"); }
QString roleAndSizes() { return t("Role · sizes"); }
QString profileField() { return t("@instagram or profile link"); }
QString openProfile() { return t("Open their Instagram in your browser"); }
QString whatsTheShot() { return AddShotWords::whatsTheShot(); }
QString dropAFrame() { return t("Drop a frame"); }
QString shotList() { return t("Shot list"); }
QString openShotList() { return t("Open the shot list"); }
// Names what choosing it will do, not the present state, so a shot already done offers to be
// unmarked.
QString markShot(bool done) { return done ? ShotListWords::markNotShot() : ShotListWords::markShot(); }
QString onShotList() { return t("On the shot list"); }
QString removeVideoHelp() { return t("Take the video off the board (the file isn't touched)"); }
QString findFrames() { return t("Find frames"); }
QString findFramesHelp() { return t("Pull the best frame from each scene onto the board"); }
QString sampleScreen() { return t("Pick a colour from the screen"); }
QString chooseColour() { return t("Choose a colour"); }
QString pastePhoto() { return t("Paste photo"); }
QString pastePhotoHelp() { return t("Paste photo: copy one, or take a screenshot with Ctrl+Shift+Print, then click here"); }
QString type() { return t("Type"); }
QString typeHelp() { return t("Type (or double-click the card)"); }
QString cropAndTurn() { return t("Crop and turn…"); }
QString cropAndTurnHelp() { return t("Crop and turn"); }
QString cardColour() { return t("Card colour"); }
QString deleteCard() { return t("Delete"); }
QString deleteHelp() { return t("Delete (Del)"); }
QString viewFullSize() { return t("View full size"); }
QString makeShot() { return t("Make shot"); }
QString takeColours() { return t("Take colours"); }
QString resizeHelp(bool taller) { return taller ? t("Drag to make it wider or taller") : t("Drag to make it wider"); }

// Zero and negative counts read as empty. One and many are separate texts chosen here, without the
// plural forms of the translation system: 1 gives "1 thing inside", 3 gives "3 things inside".
QString boardCount(long long n) {
    if (n <= 0) return t("Empty · double-click to open");
    return (n == 1 ? t("%1 thing inside · double-click to open") : t("%1 things inside · double-click to open")).arg(n);
}
// Takes any text, as a shot card not linked to a shot passes its own title in place of a number.
QString shot(const QString& number) { return t("Shot %1").arg(number); }

}  // namespace wendle::CardWords
