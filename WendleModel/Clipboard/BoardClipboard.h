#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Board/CardClip.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/Clipboard/PasteTurns.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Pasteboard.h"
#include "WendleModel/Pictures/PastedPictures.h"
#include "WendleModel/Pictures/PhotoLandings.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QtGlobal>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace wendle {

class BoardDrops;
class BoardPicking;
class BoardPictures;
class BoardVideos;

// The Edit commands on the board in front and the cards clips they carry:
// Copy and Cut write the picked things with their pictures' bytes to the
// clipboard (a pick whose things are past what Paste takes is not written,
// nor cut, and the user is told), Paste brings a clip back (shifted 30
// points further with every paste of the same clipboard contents on its own
// board, centred on the view elsewhere) or takes in what another program put
// there, Duplicate places a copy without the clipboard, Select All picks
// every top-level card and line.
// Each placing is one undo step through the host's change path; the store's
// pictures a clip carries are read, and big clips encoded and read, on the
// picture pool, and work still going when the clipboard object goes lands
// nowhere. Pastes and duplicates land in the order they were asked for.
class BoardClipboard final : public QObject {
    Q_OBJECT

public:
    enum class Command { copy, cut, paste, duplicate, selectAll };
    // Where a clip's paste series stands: the clipboard's change count it
    // belongs to and how often it was pasted.
    struct PasteState {
        qint64 count = -1;
        int times = 0;
        bool operator==(const PasteState&) const = default;
    };
    // Clips over this many bytes are encoded and read on the picture pool.
    static constexpr qint64 kBigClip = 8LL * 1024 * 1024;
    // Holds a paste's reading and checking on the picture pool before it starts, on the pool's thread (tests).
    using WorkHold = std::function<void()>;

    BoardClipboard(FeatureHost& host, BoardPictures& pictures, BoardVideos& videos, BoardDrops& drops,
                   BoardPicking& picking, QObject* parent = nullptr);
    ~BoardClipboard() override;

    // The command on the board in front; false when there is none or the
    // command found nothing to do (the caller then passes the key on). A big
    // clip's clipboard write or placing lands afterwards.
    bool command(Command command, const std::shared_ptr<Pasteboard>& pasteboard);
    const PasteState& pasteState() const;
    // Waits for the pastes and duplicates still being read or checked on the
    // picture pool, then places each at once (for quitting, before the pasted
    // pictures' writes are waited for and the boards saved), until `until` at
    // most. Whether none is left.
    bool finishPastes(QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));
    void setWorkHold(WorkHold hold) { workHold_ = std::move(hold); }
    // Runs `then` once the copies, pastes and duplicates asked before it have
    // landed or given up, at once when none is waiting: Undo and Redo take
    // back what was asked before them.
    void afterWaiting(std::function<void()> then);
    // Told the size of each stored file Copy reads into its clip, on the pool's thread (tests).
    using ReadSeen = std::function<void(qint64 bytes)>;
    void setReadSeen(ReadSeen seen) { readSeen_ = std::move(seen); }

    // ---- Clips ----
    // The picked things of the board, carrying the bytes of their pictures
    // still being written but not those of the store's files (readStoredMedia);
    // none when nothing copyable is picked.
    std::optional<CardClip> makeClip(const QUuid& board) const;
    // The pictures' files the clip uses but does not carry the bytes of.
    static std::vector<QString> uncarried(const CardClip& clip);
    // Those of the store read into the clip; a file that cannot be read stays
    // uncarried. It reads the disk: run it on the picture pool.
    static void readStoredMedia(CardClip& clip, const Storage& storage, const ReadSeen& seen = {});
    // The clip as new things (new ids, new media files) moved by the offset,
    // or centred on the view without one; one undo step, the new things picked.
    // A picture whose bytes the clip does not carry, nor a picture still being
    // written holds, is not copied.
    // The things land at once; their pictures' files are written on the
    // picture pool meanwhile (quitting waits for them), and a picture that
    // cannot be written leaves its card as if it had had no bytes. Nothing
    // lands when a number of it would not be finite.
    void placeClip(const CardClip& clip, const QUuid& board, std::optional<Point> offset);
    // The end of an Alt-drag of picked cards: a copy lands at the offset.
    void duplicateCards(const QUuid& board, double dx, double dy);
    // Every top-level card and every line of the board becomes the pick.
    void selectAllCards(const QUuid& board);

    // ---- Pictures picked in a section (BoardClipboardSections.cpp) ----
    // The mosaic section holding the whole pick, and its last picked picture.
    std::optional<std::pair<QUuid, QUuid>> pickedSectionPictures(const QUuid& board) const;
    // A clip of pictures only goes into the section after the picture; false: nothing changed.
    bool pastePicturesIntoSection(const CardClip& clip, const QUuid& section, const QUuid& picture, const QUuid& board);
    // False: the board took nothing (it is gone or away, or has no such section).
    bool insertSectionPictures(const std::vector<MediaItem>& pictures, const QUuid& section,
                               const std::optional<QUuid>& after, const QUuid& board);

signals:
    // The paste series moved on.
    void changed();

private:
    bool copyPicked(const QUuid& board, bool cut, const std::shared_ptr<Pasteboard>& pasteboard);
    bool paste(const QUuid& board, const std::shared_ptr<Pasteboard>& pasteboard);
    bool pasteNow(const QUuid& board, const std::shared_ptr<Pasteboard>& pasteboard);
    // Where a paste goes, and its turn among the pastes and duplicates.
    struct Place {
        std::function<void(const CardClip&)> put;
        PasteTurns::Turn turn = 0;
    };
    // The clip put where `place` says once every paste asked before it has
    // landed or given its turn up; now when none is still waiting.
    void land(const Place& place, CardClip clip);
    void giveUp(const Place& place);
    // Where a paste of the clipboard contents `count` goes, decided when it
    // is asked for: into the mosaic section picked then, else on the board at
    // the next step of its paste series, taken now, so that a paste waiting
    // for the picture pool keeps its step and its turn.
    Place placing(const QUuid& board, qint64 count);
    // The paste series moves on a step; the step it is at.
    int nextPasteStep(qint64 count);
    // A paste of the clipboard contents `count` that could not be read gives
    // back the step placing() took for it; the caller gives back none for a
    // paste into the picked section, which took none.
    void givePasteStepBack(qint64 count);
    // `written`: the clip is the one this clipboard object wrote last, so
    // the bytes it carries are the store's own; any other clip's are vetted.
    void pasteOwnClip(const CardClip& clip, bool written, const Place& place);
    // Duplicate and the end of an Alt-drag: the pick's copy lands at the
    // offset (with `intoSection`, in the picked section for pictures there),
    // once the store's files it uses are read on the picture pool.
    bool duplicatePicked(const QUuid& board, Point offset, bool intoSection);
    // The Duplicate command: 30 further.
    bool duplicate(const QUuid& board);
    // The duplicate of that turn has landed or given up.
    void landedDuplicate(PasteTurns::Turn turn);
    // The bytes of the clip's uncarried pictures still being written, put in `into`.
    void carryPending(const CardClip& clip, std::map<QString, QByteArray>& into) const;
    void setPasteState(PasteState value);
    // The pick: the marked things and the selection.
    std::set<QUuid> picked() const;
    // Every picture under a new id and the name of its new file, with the
    // bytes that file is to hold put in `toWrite`: the clip's, else a picture
    // still being written. None where there are no bytes. In the pictures' order.
    std::vector<std::optional<MediaItem>> plannedCopies(const std::vector<const std::optional<MediaItem>*>& pictures,
                                                        const CardClip& clip,
                                                        std::vector<PastedPictures::Picture>& toWrite) const;
    // The planned files written on the picture pool (quitting waits for them).
    void writeCopies(std::vector<PastedPictures::Picture> toWrite, const QUuid& board);
    // Pasted pictures whose files could not be written leave the board's
    // cards, shots and sections (an image card goes), quietly.
    void dropUnstoredPictures(const std::set<QString>& failed, const QUuid& board);
    // What other programs put on the clipboard (BoardClipboardOthers.cpp).
    // A clip read from the clipboard made safe to place: no board links, cards
    // only on the board or in its columns, and only videos that are readable
    // movie files of this computer (copies only inside the store).
    // It looks at the files the videos name: run it on the picture pool.
    static CardClip clipForPasting(CardClip clip, const std::shared_ptr<Storage>& storage);
    // The media a clip another program may have written carries, made safe
    // to store: bytes the same as the store's file of that name stay (a clip
    // of ours pasted after a restart), a document only file cards use is kept
    // as a dropped one is (of a document's kind, within the documents' limit),
    // and every other picture is decoded by the media
    // reader and carried as the JPEG it gives, under a new name. A picture the
    // reader refuses leaves the clip with every use of it; true when one did.
    // It reads the store and waits for the reader: run it on the picture pool.
    static bool vetCarriedMedia(CardClip& clip, const std::shared_ptr<Storage>& storage);
    bool pasteFromOthers(const QUuid& board, Pasteboard& pasteboard);
    // The new things become the pick, nothing edited, while their board is
    // the one in front: the pick of another board shown meanwhile is the user's.
    void pickPlaced(const QUuid& board, std::set<QUuid> ids);

    FeatureHost& host_;
    BoardPictures& pictures_;
    BoardVideos& videos_;
    BoardDrops& drops_;
    BoardPicking& picking_;
    PasteState pasteState_;
    // The pastes and duplicates read or checked on the picture pool, placed at once when quitting.
    PhotoLandings pastes_;
    PasteTurns turns_;
    // The copies whose clipboard write waits for its turn.
    int copiesWaiting_ = 0;
    // The last duplicate asked, until its copy lands: the board and the pick it copies.
    struct WaitingDuplicate {
        QUuid board;
        std::set<QUuid> pick;
        PasteTurns::Turn turn = 0;
    };
    std::optional<WaitingDuplicate> waitingDuplicate_;
    WorkHold workHold_;
    ReadSeen readSeen_;
    QByteArray writtenHash_;  // the SHA-256 of the clip this object put on the clipboard last
};

}  // namespace wendle
