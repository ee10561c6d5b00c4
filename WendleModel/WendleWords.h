#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Store/Storage.h"

#include <QString>
#include <optional>
#include <exception>

namespace wendle {

// Every sentence the planning model shows the user.
namespace WendleWords {

// What the store's last board load has to report.
QString loadProblem(const Storage::LoadProblem& problem);
// Your layouts or the studio settings did not read whole and were set aside,
// or layouts this version cannot open were kept (the other side files are
// the model's own business: none).
std::optional<QString> sideFileSetAside(const Storage::SetAside& aside);
// A side file (layouts, studio settings, switch-offs, phone ticks) is there
// but could not be read.
std::optional<QString> sideFileUnread(const QString& file);
// The store's folder could not be made: the boards live in a temporary one.
QString folderNotMade();
// Another program holds the store's folder: the boards live in a temporary one.
QString boardsOpenElsewhere();
// Not even a temporary folder could be made: the planning area stays empty.
QString noFolderAtAll();
// boards.json is there but could not be read.
QString boardsUnread();
// A save of boards.json failed for `reason`.
QString couldNotSave(const QString& reason);
// The reason a save of the boards did not end while a quit waited for it.
QString diskDidNotAnswer();
// Quitting while the boards' last changes could not be saved: what it costs,
// and the two ways out.
QString unsavedWhenQuitting();
QString keepTrying();
QString quitAndLoseChanges();
// The reason a store operation failed, for the user.
QString reason(const std::exception& error);

// Taking files into a board.
QString documentNotKept();
// A document not kept: the store's reason when it was read but could not be
// stored (a full disk says so), else documentNotKept.
QString documentNotKept(const std::optional<QString>& storeFailure);
// Documents dropped together with photos, which keep only the photos.
QString documentsNotWithPhotos(std::size_t documents);
// Documents dropped together with a video, which keeps only the video.
QString documentsNotWithVideo(std::size_t documents);
// Documents dropped on a picture, which takes only a photo or a video.
QString documentsNotOnPicture(std::size_t documents);
// A receipt file that could not be kept.
QString receiptNotKept();
// A receipt not kept: the store's reason when it was read but could not be
// stored (a full disk says so), else receiptNotKept.
QString receiptNotKept(const std::optional<QString>& storeFailure);
QString photosUnreadable();
// No photo was taken in: the store's reason when one could not be stored (a
// full disk says so), else that none could be read.
QString photosNotTaken(const std::optional<QString>& storeFailure);
QString photoUnreadable();
// A board picture for a shot's frame whose file could not be read, or copied.
QString pictureUnreadable();
QString pictureNotCopied();
// A crop finished after its picture was replaced under it: nothing was stored.
QString cropNotKept();
// The delete question about a shot, by its number as shown (none: it has none).
QString deleteShotTitle(const std::optional<QString>& number);
// The title a new scene takes: "Scene 3" for the third.
QString sceneTitle(std::size_t number);
// A paste of cards or text too large to put on a board.
QString tooMuchToPaste();
// A photo pasted into a card, with no picture on the clipboard.
QString noPhotoOnClipboard();
QString webLinkDropped();
QString nothingToTake();

// A drop on the free board with nothing to take.
QString nothingToDrop();
// The message of the photo chooser.
QString choosePhotos();
// Deleting a board that is on the user's other computer.
QString awayBoardNotDeleted();
// Text taken from a write-up or a brief for a board sent to the user's other
// computer while the sheet was up.
QString awayBoardNotWritten();
// The question before a section goes: what goes with it (pictures, hero
// videos, text), then that Undo brings it back.
QString sectionDeleteMessage(std::size_t pictures, std::size_t heroVideos, bool written);
// Writing layouts.json failed for `reason`, after a layout was saved or removed.
QString layoutNotSaved(const QString& reason);
QString layoutNotRemoved(const QString& reason);
// Writing settings.json failed for `reason`.
QString settingsNotSaved(const QString& reason);
// A file chosen as the studio logo that cannot be one.
QString notALogo();
// The colour panel's title over a swatch card.
QString colourPanelTitle();
// The colour panel's title over the board's background.
QString backdropPanelTitle();

// The label of a free card's kind ("Note", "Picture" ...).
QString cardKindLabel(FreeKind kind);
// The labels of search hits.
QString sectionHit();
QString captionHit();
QString pictureWordsHit();
QString lineHit();
QString shotHit(const QString& number);
QString untitledBoard();

// A video job's failures: the headline and the sentence under it.
struct VideoFailure {
    QString failed;
    QString note;
};
VideoFailure videoUnopened();
VideoFailure videoWithoutPicture();
VideoFailure videoWithoutStills();
// Added without some of the GIFs picked: how many couldn't be made.
QString gifsNotMade(int count);
// A failed copy into the store: no room (with the bytes needed), or any other failure.
VideoFailure videoNotCopied(const std::exception& error);

}  // namespace WendleWords
}  // namespace wendle
