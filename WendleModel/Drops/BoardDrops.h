#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PhotoLandings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

namespace wendle {

class BoardPictures;
class BoardVideos;

// Files and pictures taken into a board: dropped on the home screen, a
// section or the free board, or chosen from the photo picker. A movie starts
// a video job; photos and picture bytes become pictures of a section or image
// cards in a grid; documents become document cards. Reading, converting and
// storing run on the picture pool; the board changes once the work has landed,
// through the host's change path (the photos in one undo step, each document
// in one of its own), so no drop blocks the window. Work still going when the
// drops go lands nowhere.
class BoardDrops final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    BoardDrops(FeatureHost& host, BoardPictures& pictures, BoardVideos& videos, QObject* parent = nullptr);
    ~BoardDrops() override;

    // One URL is a local movie, photo or document.
    static bool acceptsDrop(const QList<QUrl>& urls);
    // The first movie starts a video job (as hero on a hero or cover section);
    // else documents (when no photo is dropped with them) become document
    // cards, one undo step each; else the photos go to the target picture
    // section in one undo step. None when nothing could be used (the host's
    // problem says why); else the job.
    std::optional<Task> dropURLs(const QList<QUrl>& urls, const QUuid& board, const std::optional<QUuid>& section);
    // A drop at a board point (raised to 0 on each axis): the first movie
    // starts a video job and nothing else is taken (documents left are said);
    // else everything goes to dropFiles at the point.
    Task dropOnCanvas(const QList<QUrl>& urls, const QList<QByteArray>& images, Point at, const QUuid& board);
    // Photos and image data become image cards from the point (none: near the
    // camera), documents document cards cascading from it; anything else is
    // passed over. The task ends when every card has landed.
    Task dropFiles(const QList<QUrl>& urls, const QList<QByteArray>& images, std::optional<Point> at, const QUuid& board);
    // The photo step of a drop alone, with everything given.
    Task addImageCards(const QList<QUrl>& urls, const QList<QByteArray>& images, std::optional<Point> at,
                       const QUuid& board);
    // Asks for photos (choosePhotos) and adds them near the camera.
    Task pickImages(const QUuid& board);
    // Filled by the views: the photo files the user chose, from a start folder, with a message.
    void setChoosePhotos(std::function<QStringList(const QString& startFolder, const QString& message)> choose);
    // One image card per picture in a grid centred under `top`, one undo step;
    // the new cards are the pick when the window shows the board. Nothing
    // taken: says why (the store's reason when a photo could not be stored);
    // a photo the store could not keep beside those taken is said too.
    void placeImageCards(const std::vector<MediaItem>& items, const QUuid& board, Point top,
                         const std::optional<QString>& storeFailure = std::nullopt);

    // Documents stored just as the program quits land on their boards before these are saved.
    PhotoLandings& documentLandings() { return documentLandings_; }

signals:
    // The photo picker was given or taken away.
    void changed();

private:
    Task photoStep(std::vector<PhotoIntake::Input> inputs, const QUuid& board, Point top);
    // Each document stored, then one card each, one undo step each, at the
    // spot `at` gives for the board and the document's place in the list.
    Task documentStep(QStringList paths, const QUuid& board, std::function<Point(const Board&, int)> at);

    FeatureHost& host_;
    BoardPictures& pictures_;
    BoardVideos& videos_;
    std::function<QStringList(const QString&, const QString&)> choosePhotos_;
    PhotoLandings documentLandings_;
};

}  // namespace wendle
