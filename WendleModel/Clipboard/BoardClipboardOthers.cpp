#include "WendleModel/Clipboard/BoardClipboard.h"

#include "WendleCore/Board/WebAddress.h"
#include "WendleModel/ClipboardText.h"
#include "WendleModel/Drops/BoardDrops.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QUrl>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

// What other programs put on the clipboard, and clips that any program could
// have written: files (a movie starts a video job, photos may go into a picked
// section, the rest is a drop), a picture, a web link or plain text.
namespace wendle {

namespace {

bool clipboardMovieName(const QString& path) {
    return QFileInfo(path).isAbsolute() && FileKinds::of(path) == FileKinds::Kind::movie;
}

bool clipboardReadableMovie(const QString& path) {
    const QFileInfo info(path);
    return clipboardMovieName(path) && info.isFile() && info.isReadable();
}

}  // namespace

CardClip BoardClipboard::clipForPasting(CardClip clip, const std::shared_ptr<Storage>& storage) {
    // A card sits on the board or in a column of the clip that sits on the
    // board: a parent naming anything else (itself, a note, a column inside a
    // column) would leave it drawn nowhere.
    std::set<QUuid> columns;
    for (FreeCard& card : clip.cards)
        if (card.kind == FreeKind::column) card.parent.reset(), columns.insert(card.id);
    for (FreeCard& card : clip.cards)
        if (card.parent && !columns.count(*card.parent)) card.parent.reset();
    for (FreeCard& card : clip.cards) {
        card.link.reset();
        if (!card.video) continue;
        if (!clipboardMovieName(card.video->path)) {
            card.video.reset();
            continue;
        }
        // A copy is only ever a file of the store's videos folder: anything
        // else (the store's settings, its boards) would be sent as the video.
        if (card.video->copy) {
            const QString copy = QDir::cleanPath(*card.video->copy);
            bool inside = false;
            if (storage && QFileInfo(copy).path() == storage->videosFolder()) {
                try {
                    inside = QFileInfo(storage->checkInside(copy)).isFile();
                } catch (const std::exception& e) {
                    qCWarning(lcModel) << "a pasted video's copy outside the store was left out:" << e.what();
                }
            } else {
                qCWarning(lcModel) << "a pasted video's copy outside the store's videos was left out:" << copy;
            }
            if (!inside) card.video->copy.reset();
        }
        // A video whose own file is gone (its card taken out) plays from its copy.
        if (!card.video->copy && !clipboardReadableMovie(card.video->path)) card.video.reset();
    }
    return clip;
}

bool BoardClipboard::vetCarriedMedia(CardClip& clip, const std::shared_ptr<Storage>& storage) {
    std::set<QString> pictures;  // the names anything but a file card uses
    for (const FreeCard& card : clip.cards)
        if (card.media && card.kind != FreeKind::file) pictures.insert(card.media->file);
    for (const MediaItem& picture : clip.pictures) pictures.insert(picture.file);
    for (const Shot& shot : clip.shots)
        if (shot.frame) pictures.insert(shot.frame->file);

    std::map<QString, QByteArray> kept;
    std::map<QString, std::optional<QString>> renamed;  // none: refused
    for (auto& [name, bytes] : clip.media) {
        const bool picture = pictures.count(name) > 0;
        const bool document = !picture && FileKinds::isDocument(name) && bytes.size() <= PhotoIntake::kDocumentLimit;
        if (document || (storage && storage->mediaData(name) == bytes)) {
            kept[name] = std::move(bytes);
            continue;
        }
        std::optional<PhotoIntake::Photo> photo = picture ? PhotoIntake::photoJPEG({{}, bytes}) : std::nullopt;
        if (!photo) {
            renamed[name] = std::nullopt;
            continue;
        }
        const QString jpeg = Storage::newMediaName(QStringLiteral("jpg"));
        kept[jpeg] = std::move(photo->jpeg);
        renamed[name] = jpeg;
    }
    clip.media = std::move(kept);

    bool refused = false;
    // A picture the reader gave a JPEG of is a still picture under that JPEG's name.
    const auto vetted = [&](std::optional<MediaItem>& item) {
        if (!item) return;
        const auto at = renamed.find(item->file);
        if (at == renamed.end()) return;
        if (!at->second) {
            refused = refused || pictures.count(item->file) > 0;
            item.reset();
            return;
        }
        item->file = *at->second;
        item->isLoop = false;
    };
    // A file card whose document was refused is left out, as a picture card
    // without its picture is, and the paste says so.
    const auto documentRefused = [&](const FreeCard& card) {
        if (card.kind != FreeKind::file || !card.media) return false;
        const auto at = renamed.find(card.media->file);
        return at != renamed.end() && !at->second;
    };
    const auto firstRefused = std::remove_if(clip.cards.begin(), clip.cards.end(), documentRefused);
    refused = refused || firstRefused != clip.cards.end();
    clip.cards.erase(firstRefused, clip.cards.end());
    for (FreeCard& card : clip.cards) vetted(card.media);
    for (Shot& shot : clip.shots) vetted(shot.frame);
    std::vector<MediaItem> loose;
    for (const MediaItem& picture : clip.pictures) {
        std::optional<MediaItem> item = picture;
        vetted(item);
        if (item) loose.push_back(std::move(*item));
    }
    clip.pictures = std::move(loose);
    return refused;
}

bool BoardClipboard::pasteFromOthers(const QUuid& board, Pasteboard& pasteboard) {
    const QList<QUrl> files = pasteboard.fileUrls();
    const std::optional<std::pair<QUuid, QUuid>> pick = pickedSectionPictures(board);
    if (!files.isEmpty()) {
        for (const QUrl& url : files)
            if (FileKinds::isFile(url, FileKinds::Kind::movie)) {
                videos_.startVideo(url.toLocalFile(), board, std::nullopt, std::nullopt);
                return true;
            }
        const bool document = std::any_of(files.begin(), files.end(),
                                          [](const QUrl& u) { return FileKinds::isFile(u, FileKinds::Kind::document); });
        std::vector<PhotoIntake::Input> photos;
        for (const QUrl& url : files)
            if (FileKinds::isFile(url, FileKinds::Kind::photo)) photos.push_back({url.toLocalFile(), {}});
        if (!pick || document || photos.empty()) {
            drops_.dropFiles(files, {}, std::nullopt, board);
            return true;
        }
        using Taken = PhotoIntake::Taken;
        pictures_.photoLandings().land<Taken>(this, PhotoIntake::importPhotos(std::move(photos), host_.storage()),
                                              [this, board, pick, files](const QFuture<Taken>& f) {
                                                  const PhotoIntake::Landed taken = PhotoIntake::landed(f);
                                                  if (taken.storeFailure && taken.items.empty())
                                                      host_.setProblem(WendleWords::photosNotTaken(taken.storeFailure));
                                                  else if (taken.items.empty())
                                                      drops_.dropFiles(files, {}, std::nullopt, board);
                                                  else {
                                                      insertSectionPictures(taken.items, pick->first, pick->second, board);
                                                      // Those the store had no room for are said, beside those that landed.
                                                      if (const auto problem = PhotoIntake::problem(taken)) host_.setProblem(problem);
                                                  }
                                              });
        return true;
    }

    // As with a clip: text past what a paste takes would swell the board.
    // Its bytes are counted before any is decoded.
    const ClipboardText plain = ClipboardText::of(pasteboard.plainText());
    if (plain.taken == ClipboardText::Taken::tooMuch) {
        host_.setProblem(WendleWords::tooMuchToPaste());
        return true;
    }
    const QString text = plain.text.trimmed();
    const std::optional<QString> webHost = WebAddress::looksLikeWebLink(text);
    if (text.isEmpty() || webHost)
        if (const std::optional<QByteArray> image = pasteboard.image()) {
            const Point camera = host_.camera();
            const Point top{camera.x, camera.y - 120};
            using Taken = PhotoIntake::Taken;
            pictures_.photoLandings().land<Taken>(this, PhotoIntake::importPhotos({{{}, *image}}, host_.storage()),
                                                  [this, board, pick, top](const QFuture<Taken>& f) {
                                                      const PhotoIntake::Landed taken = PhotoIntake::landed(f);
                                                      if (pick && !taken.items.empty())
                                                          insertSectionPictures(taken.items, pick->first, pick->second, board);
                                                      else
                                                          drops_.placeImageCards(taken.items, board, top, taken.storeFailure);
                                                  });
            return true;
        }
    if (text.isEmpty()) return false;

    FreeCard card(QUuid::createUuid(), webHost ? FreeKind::link : FreeKind::note, 0, 0);
    if (webHost) {
        card.title = *webHost;
        card.detail = text;
    } else {
        card.text = text;
    }
    CardClip clip;
    clip.board = QUuid::createUuid();
    clip.cards = {card};
    placeClip(clip, board, std::nullopt);
    return true;
}

}  // namespace wendle
