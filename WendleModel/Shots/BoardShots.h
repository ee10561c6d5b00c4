#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Pasteboard.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PhotoLandings.h"
#include "WendleModel/Shots/AddShotDraft.h"
#include "WendleModel/Shots/ShotFrameTaker.h"
#include "WendleModel/Shots/ShotImagePick.h"
#include "WendleModel/Shots/Viewer.h"

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>

class HelperPool;

namespace wendle {

// A board's shot list: its scenes and shots edited, ticked, moved and
// removed, each change one undo step; the shots' frames given, cropped and
// taken away; shots made from the board's pictures; and the requests the
// views show sheets for (the add-shot draft, the image pick, the viewer).
// A frame always has a file of its own: board pictures are copied and photos
// stored anew on the picture pool, and the board changes once the file has
// landed. A file an edit stops using is given up (deleted at quit when nothing
// uses it), so Undo always finds its picture. Model thread only; work still
// going when the shot list goes lands nowhere.
class BoardShots final : public QObject, public ShotFrameTaker {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    explicit BoardShots(FeatureHost& host, QObject* parent = nullptr);
    ~BoardShots() override;

    // ---- Requests the views show (BoardShots.cpp) ----
    // The add-shot sheet's draft; none closes it.
    const std::optional<AddShotDraft>& addShot() const { return addShot_; }
    void setAddShot(std::optional<AddShotDraft> value);
    // The shot image pick sheet's request; none closes it.
    const std::optional<ShotImagePick>& shotImagePick() const { return shotImagePick_; }
    void setShotImagePick(std::optional<ShotImagePick> value);
    // The full-size viewer's picture; none closes it.
    const std::optional<Viewer>& viewer() const { return viewer_; }
    void setViewer(std::optional<Viewer> value);
    // The shot whose delete question is showing; none closes it.
    const std::optional<QUuid>& askDeleteShot() const { return askDeleteShot_; }
    void setAskDeleteShot(std::optional<QUuid> value);
    // The shot whose frame well has the keyboard ("frame:" and the shot's id
    // as the active box's key), not typing.
    std::optional<QUuid> focusedShotFrame() const;

    // ---- Editing the list (BoardShotsListEdits.cpp) ----
    // The shot at the end of the scene (clamped; "Scene 1" made on a board
    // without scenes), every shot renumbered. Gives the shot's id, board or not.
    QUuid addShot(Shot shot, std::int64_t scene, const QUuid& board);
    // The draft as a new shot, then the sheet closes. Its frame (a board
    // picture copied, or the photo stored anew) is made on the picture pool
    // first; a picture that cannot be used leaves the shot without a frame
    // and says why. The shot goes to the scene the draft named when it was
    // committed, wherever that scene stands by then. Nothing without a draft.
    Task commitAddShot();
    void updateShot(const QUuid& shot, const QUuid& board, const std::function<void(Shot&)>& change);
    // Flips the tick, one step of its own, and notes it for the crew's phones.
    void toggleDone(const QUuid& shot, const QUuid& board);
    // The shot, its shot cards and their lines go, a step of its own; its
    // frame's file is given up.
    void removeShot(const QUuid& shot, const QUuid& board);
    // Delete on a picked shot: a blank one goes at once, else the question is asked.
    void deleteShot(const QUuid& shot, const QUuid& board);
    // The question's title: "Delete shot 07?", or "Delete this shot?".
    QString deleteShotTitle(const QUuid& board) const;
    // The question answered: the shot removed as a step of its own, the pick
    // let go of it, the question cleared.
    void confirmDeleteShot(const QUuid& shot, const QUuid& board);
    void groupBySetup(const QUuid& scene, const QUuid& board);
    // Before or after another shot, in its scene; nothing next to itself.
    void moveShot(const QUuid& shot, const QUuid& nextTo, bool after, const QUuid& board);
    // To the start or end of the scene at the index; nothing out of range.
    void moveShot(const QUuid& shot, std::int64_t toScene, bool atStart, const QUuid& board);
    // "Scene N+1", with the last scene's location and day.
    void addScene(const QUuid& board);
    void updateScene(const QUuid& scene, const QUuid& board, const std::function<void(ShotScene&)>& change);
    // The scene, its shots, their shot cards and lines go; the frames' files are given up.
    void removeScene(const QUuid& scene, const QUuid& board);

    // ---- Frames (BoardShotsFrames.cpp) ----
    // A board picture copied: the copy (a new id, its own file, edits kept) and
    // the stored file's own aspect; no copy when the file cannot be read or stored.
    struct Landed {
        std::optional<MediaItem> item;
        double fileAspect = 1;
    };
    // The photo file (a regular file only) read, made upright, at most 1800
    // long and stored as a new JPEG; a board picture's bytes stored again under
    // a new name with its extension. Both on the picture pool.
    QFuture<PhotoIntake::Taken> photoMedia(const QString& photo) const;
    QFuture<Landed> copyPicture(const MediaItem& picture) const;
    // The picture with the centred 4:5 (portrait) or 5:4 starting crop, turns
    // and mirror kept; a cropped picture as it is. `fileAspect`: the stored
    // picture's own width over height.
    static MediaItem fittedShotFrame(const MediaItem& item, double fileAspect);
    Task setShotFrame(const QUuid& shot, const QString& photo, const QUuid& board) override;
    Task pasteShotFrame(const QUuid& shot, const QByteArray& picture, const QUuid& board) override;
    // A picture already stored as the shot's frame; its earlier frame's file
    // is given up, and a frame still coming for the shot lands nowhere.
    void putShotFrame(const QUuid& shot, const MediaItem& media, const QUuid& board);
    // A photo dropped on a frame well: stored, then the frame with the starting crop.
    Task dropShotFrame(const QUuid& shot, const QString& photo, double shape, const QUuid& board);
    // The pick sheet's choice: the sheet closes, the picture is copied and
    // becomes the frame with the starting crop.
    Task pickShotImage(const MediaItem& chosen, const ShotImagePick& pick);
    // The frame goes (its file given up); a frame well focused on it lets go.
    void removeShotFrame(const QUuid& shot, const QUuid& board);
    // The crop sheet on the shot's frame; nothing for a shot without one.
    void reframeShot(const QUuid& shot, double shape, const QUuid& board);
    Task setShotFrameEdits(const std::optional<PictureEdits>& edits, const CropJob& job) override;

    // ---- The add-shot sheet's photo (BoardShotsDraftPhoto.cpp) ----
    // The photo's picture just large enough to fill `box` (upright, within the
    // picture allocation limit) on the picture pool, decoded by the media
    // reader (see HelperPictures); a null image for anything but a regular
    // file that reads as a picture, and when the reader fails on it.
    static QFuture<QImage> draftPhotoThumbnail(const QString& photo, QSize box);
    // The same, through the readers of `readers`, which outlive the read.
    static QFuture<QImage> draftPhotoThumbnail(const QString& photo, QSize box, HelperPool& readers);

    // ---- Shots from pictures (BoardShotsFromPictures.cpp) ----
    // A new shot at the end of the last scene whose frame is a copy of the
    // picture, its edits kept. None when the copy failed (said in `problem`).
    QFuture<std::optional<QUuid>> makeShot(const MediaItem& from, const QUuid& board);
    // A picture card let go over a shot tile: true when it landed on one; the
    // card's picture, copied, becomes that shot's frame once the copy is done.
    bool cardToShot(const QUuid& card, Point at, const QUuid& board);
    // A picture (a card's, or a section's dragged out of its tile) let go at a
    // board point: true when it lies on a shot tile, whose frame becomes a copy
    // of the picture with the starting crop once the copy is done.
    bool pictureToShot(const MediaItem& picture, Point at, const QUuid& board);

    // ---- Export (BoardShotsExport.cpp) ----
    // The shot list as CSV text on the clipboard; false when the board has no shots.
    bool copyShotListCSV(const QUuid& board, Pasteboard& pasteboard) const;

    // The frames being stored for shots, landed at once when quitting.
    PhotoLandings& photoLandings() { return photoLandings_; }

signals:
    // A request (draft, pick, viewer, delete question) was set.
    void changed();

private:
    // The first shot with the id, over scenes in order.
    static Shot* shotIn(Board& board, const QUuid& shot);
    // The shot cards of the removed shots and their lines leave the board.
    static void removeShotCards(Board& board, const std::set<QUuid>& shots);
    // The shot's new frame, from a photo file (`fitted`: with the starting
    // crop) or a board picture's copy, once it is stored; an answer the shot
    // was asked for again (or its frame changed) before it landed is given up.
    // `unreadable`: what is said when the photo is no picture.
    Task landFrameFromPhoto(const QUuid& shot, const PhotoIntake::Input& photo, const QUuid& board, bool fitted,
                            const QString& unreadable);
    Task landFrameCopy(const QUuid& shot, const MediaItem& picture, const QUuid& board, const QString& unreadable);

    FeatureHost& host_;
    std::optional<AddShotDraft> addShot_;
    std::optional<ShotImagePick> shotImagePick_;
    std::optional<Viewer> viewer_;
    std::optional<QUuid> askDeleteShot_;
    PhotoLandings photoLandings_;
};

}  // namespace wendle
