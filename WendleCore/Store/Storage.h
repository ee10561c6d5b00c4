#pragma once
#include "Common/Date.h"
#include "Common/SafeFiles.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Board/SavedLayout.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Share/PendingSwitchOff.h"
#include "WendleCore/Share/PhoneTickFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace wendle {

class PasswordSeal;
class StoreHold;

// The planning area's file store: one folder holding every board
// (boards.json, its backup and set-aside copies), the saved layouts, the
// studio settings, the share links still to be switched off, and the folders
// of stored pictures (media), video copies (videos) and web copies
// (share-cache).
//
// What is on disk is always a whole file: the JSON files are replaced by a
// synced temporary file renamed over them (then the folder synced); new
// pictures, received files and video copies are written under a hidden name,
// synced and only then given their final name, never replacing one. Every
// file and folder is made relative to a descriptor of the store's folder,
// without following links; media, videos and share-cache must be real
// folders. The folder is private to the user (0700, files 0600): it holds
// link tokens. Link passwords are written sealed (`PasswordSeal`).
//
// Errors: `Storage::Problem`, `Storage::VideoCopyProblem` and the file
// system's `std::system_error` (its code the error number). None carries a
// sentence for the user; the planning model words them.
//
// A writer holds the store's folder shared (a lock on it) while its hidden file
// exists; opening the store takes the folder alone, when no writer of any
// process holds it, and removes the hidden files that writers which ended
// mid-way (a crash, a kill) left behind.
//
// Threads: board saves run on the model's save queue while pictures and
// received files are written on others. `lock_` guards the names saved this
// run, the kept entries and the lists of what loads set aside.
class Storage {
public:
    struct Problem : std::exception {
        enum class Kind {
            refusedFolder,  // a store name or folder that breaks the rules
            outsideFolder,  // a path outside the store, or outside the folder it must be in
            boardsNotRead,  // boards.json could not be read: saving would replace the user's boards
            inUse,          // another program keeps its boards in the folder (StoreHold)
            // a side file (layouts, settings, switch-offs, phone ticks) whose last
            // load could not read it: saving would replace what it holds
            sideFileNotRead,
        };
        Kind kind;
        QString text;  // the refused name or path

        Problem(Kind kind, QString text) : kind(kind), text(std::move(text)) {}
        const char* what() const noexcept override;
        bool operator==(const Problem& o) const { return kind == o.kind && text == o.text; }
    };

    // What the last board load has to report.
    struct LoadProblem {
        enum class Kind {
            boardsKept,    // `count` entries could not be read as boards (`damaged` of them damaged,
                           // the others another version's); kept and written back
            // boards.json could not be read, or was too large to: it is renamed `name`;
            // `restored` from the backup, which was saved at `savedAt`
            fileSetAside,
        };
        Kind kind = Kind::boardsKept;
        int count = 0;
        QString name;
        bool restored = false;
        std::optional<Date> savedAt;
        int damaged = 0;

        static LoadProblem boardsKept(int count, int damaged = 0) {
            return {Kind::boardsKept, count, {}, false, {}, damaged};
        }
        static LoadProblem fileSetAside(QString name, bool restored, std::optional<Date> savedAt = {}) {
            return {Kind::fileSetAside, 0, std::move(name), restored, savedAt};
        }
        bool operator==(const LoadProblem&) const = default;
    };

    // One of layouts.json, settings.json or switching-off.json that did not
    // read whole: its bytes copied aside (`copy`, empty when that failed) before
    // the next save replaces it; one too large to read is renamed `copy`.
    // `kept`: the layouts or switch-offs of a list that this version cannot
    // read (another version's, or damaged), kept as they are and written back
    // after the others by every save; the file is then not copied aside, and
    // `copy` is empty. 0 when the whole file could not be read. `damaged`: how
    // many of the kept are damaged rather than another version's (KeptEntry.h).
    struct SetAside {
        QString file;
        QString copy;
        int kept = 0;
        int damaged = 0;
        bool operator==(const SetAside&) const = default;
    };

    struct VideoCopyProblem : std::exception {
        enum class Kind {
            noSpace,     // the volume has too little free space for it, or ran out of it while the copy was written
            unreadable,  // the file could not be read or the copy written
            stopped,     // the caller's stop flag was set: nothing is left behind
        };
        Kind kind;
        std::int64_t bytes = 0;  // noSpace: the bytes needed (the size plus videoSpare)

        explicit VideoCopyProblem(Kind kind, std::int64_t bytes = 0) : kind(kind), bytes(bytes) {}
        const char* what() const noexcept override;
        bool operator==(const VideoCopyProblem& o) const { return kind == o.kind && bytes == o.bytes; }
    };

    // One file being received from the user's other computer: written under a
    // hidden name and given its final name only by a complete `finish`. Used by
    // one task; dropped without `finish` or `cancel`, it removes its file. The
    // store must outlive it.
    class IncomingFile {
    public:
        ~IncomingFile();
        IncomingFile(const IncomingFile&) = delete;
        IncomingFile& operator=(const IncomingFile&) = delete;

        // The final path, in standardized form.
        const QString& url() const { return url_; }
        std::int64_t written() const { return written_; }

        // Appends the bytes; throws the file system's error, and then
        // `written` is unchanged. When the disk reports having lost bytes it
        // had taken, the file is removed (as by `cancel`) before the throw.
        void append(QByteArrayView bytes);
        // True when exactly `size` bytes were written, synced, and the file
        // got its name; otherwise the file is removed and false.
        bool finish(std::int64_t size);
        // Removes the file.
        void cancel();

    private:
        friend class Storage;
        IncomingFile(Storage* store, SafeFiles::Fd hold, SafeFiles::Fd folder, SafeFiles::Fd file, QByteArray hidden,
                     QByteArray name, QString url, bool picture);
        void drop();
        // Sends the `length` bytes just written after `written_` on to the
        // disk; 0, or the error of a sync that failed.
        int sendOn(std::int64_t length);
        // Waits for the sync under way, if any; 0, or its error.
        int syncedBefore();
        // The most written between the starts of two syncs of the file.
        static constexpr std::int64_t syncStretch = 64LL * 1024 * 1024;
        struct Syncing;

        Storage* store_;
        SafeFiles::Fd hold_;  // the store's folder held while the hidden file exists
        SafeFiles::Fd folder_;
        SafeFiles::Fd file_;
        QByteArray hidden_;
        QByteArray name_;
        QString url_;
        bool picture_;
        bool done_ = false;
        std::int64_t written_ = 0;
        std::int64_t syncFrom_ = 0;         // the bytes the last sync started on
        std::unique_ptr<Syncing> syncing_;  // a sync under way beside the writes
    };

    static constexpr std::int64_t videoSpare = 1'000'000'000;
    // The largest JSON file of the store that is read, far above any real one
    // (pictures live in media): a larger one is renamed aside unread.
    static constexpr std::int64_t largestStoreFile = 256LL * 1024 * 1024;

    // The store "name" in the user's data folder (Platform::dataHome()). The
    // name must begin with "veskar wendle" and hold no "/" (refusedFolder).
    static std::shared_ptr<Storage> named(const QString& name, std::shared_ptr<PasswordSeal> seal = {});
    // A store is made only while no other program holds its folder (inUse).
    // A throwaway store "veskar-wendle-<UUID>" in $TMPDIR (else /tmp).
    static std::shared_ptr<Storage> temporary(std::shared_ptr<PasswordSeal> seal = {});
    // The store in `folder`, which must be a direct child of `parent`. Without
    // a seal the standard one (PasswordSeal::standard()) is used. `clock` gives
    // the second a set-aside copy is named after (none: Date::now); it is
    // read on whichever thread loads.
    using Clock = std::function<Date()>;
    Storage(const QString& folder, const QString& parent, std::shared_ptr<PasswordSeal> seal = {}, Clock clock = {});
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    const QString& root() const { return root_; }
    QString mediaFolder() const { return root_ + QStringLiteral("/media"); }
    QString videosFolder() const { return root_ + QStringLiteral("/videos"); }
    QString shareCacheFolder() const { return root_ + QStringLiteral("/share-cache"); }

    // The path standardized ("." and ".." removed, links not resolved) when it
    // lies strictly below root; otherwise outsideFolder with that path.
    QString checkInside(const QString& path) const;
    // Makes the folder if there is none (0700, no missing parents).
    void ensureFolder(const QString& path) const;
    // A descriptor of a real folder strictly below root (each step opened
    // without following links; a link in the way is outsideFolder), made
    // first when `make`. For the writers of the store's sub-folders.
    SafeFiles::Fd openFolder(const QString& path, bool make) const;

    // ---- boards.json ----
    // A file that cannot be read as boards is renamed aside at once and the
    // boards come from boards.json.bak, which are then written as boards.json
    // (until they are, the damaged file keeps that name too).
    // Each save keeps the file it replaces as the backup, when that file was
    // read or written whole by this store and holds at least one entry.
    std::vector<Board> loadBoards();
    std::optional<LoadProblem> loadProblem() const { return loadProblem_; }
    void saveBoards(const std::vector<Board>& boards);
    // Whether a kept entry (a board or a layout the last loads could not
    // read) holds the text, such as the name of a stored file.
    bool keptEntriesUse(const QString& text) const;
    // The JSON text of each entry the last load could not read, in file order.
    std::vector<std::string> keptBoards() const;
    // The bytes of each boards file a load set aside ("boards-unreadable-…"),
    // in this run or an earlier one, for telling whether one names a stored
    // file; none when one of them cannot be read (or is too large to be).
    std::optional<std::vector<QByteArray>> setAsideBoards() const;
    // The board's link password was sealed with a key this computer cannot
    // open: it reads as no password, yet one is set on the share service.
    bool linkPasswordUnknown(const QUuid& board) const;

    // ---- layouts, settings, switch-offs ----
    // An entry of the layouts or switch-offs that cannot be read is kept, as
    // the JSON text of its element, and written back after the others by
    // every save, until a load reads it again.
    // A layouts, settings, switch-offs or phone ticks file that could not be
    // read is not written over: its save throws the read's error until a load
    // reads it.
    std::vector<SavedLayout> loadLayouts();
    void saveLayouts(const std::vector<SavedLayout>& layouts);
    StudioSettings loadSettings();
    void saveSettings(const StudioSettings& settings);
    std::vector<PendingSwitchOff> loadSwitchOffs();
    void saveSwitchOffs(const std::vector<PendingSwitchOff>& switchOffs);
    // The crew phones' ticks kept between runs (phone-ticks.json); none when
    // absent or unreadable (then copied aside, as the other side files are).
    PhoneTickFile loadPhoneTicks();
    void savePhoneTicks(const PhoneTickFile& ticks);
    // What the loads of the three files set aside, in order; for the model to word.
    std::vector<SetAside> setAside() const;
    // The side files (as SetAside::file names them) that their last load
    // could not read at all: they are not written over until one does.
    std::vector<QString> unreadSideFiles() const;
    // The names SetAside::file and unreadSideFiles give the side files.
    static QString layoutsFile();
    static QString settingsFile();
    static QString switchOffsFile();
    static QString phoneTicksFile();

    // ---- read ahead ----
    // Reads the files the planning model starts with, in the order it asks for
    // them: the switch-offs, the boards, the studio settings, the phones'
    // ticks, the layouts. Everything a load does is done now (set asides,
    // backups, the load problem); the first later load of each file then
    // answers with what was read here, without the disk, and a boards read
    // that failed throws its error again. For opening the store off the GUI
    // thread before the model is made there.
    void readAhead();

    // ---- pictures and documents in media ----
    QString saveMedia(const QByteArray& bytes, const QString& ext);
    // saveMedia in two steps: the new file's name at once, its bytes written
    // later under that name (any thread).
    static QString newMediaName(const QString& ext);
    void saveMediaAs(const QString& name, const QByteArray& bytes);
    std::optional<QByteArray> mediaData(const QString& name) const;
    // The size of a stored file, read without its bytes; none when there is
    // no such file (logged when it cannot be looked at).
    std::optional<qint64> mediaSize(const QString& name) const;
    QString url(const QString& forMedia) const;
    void removeMedia(const QString& name);
    std::set<QString> savedThisSession() const;

    // ---- video copies in videos ----
    // A new copy of the file in videos, written under a hidden part name and
    // given its final name once complete and synced; throws VideoCopyProblem.
    // `stop`, when given, is read between chunks of 8 MiB: once set, the part
    // file goes and the copy throws `stopped`.
    QString copyVideo(const QString& from, std::optional<std::int64_t> freeSpace = std::nullopt,
                      const std::atomic<bool>* stop = nullptr);
    // The finished copies in videos (none being written or received).
    QStringList videoCopies() const;
    std::optional<std::int64_t> videoCopySize(const QString& path) const;
    void removeVideoCopy(const QString& path);

    // ---- files from the other computer ----
    // Nothing when that picture is already stored.
    std::unique_ptr<IncomingFile> receivePicture(const QString& name);
    std::unique_ptr<IncomingFile> receiveVideo(const QString& ext);
    static bool isMediaName(const QString& name);

    // The disk space the store's files take (allocated blocks, not lengths).
    std::int64_t usedBytes() const;

    // ---- web copies of videos in share-cache ----
    // Makes the web copy of `source` (at most `seconds` long) at `destination`,
    // which must not hold a part-written copy when it returns; throws on
    // failure. The store links no media library: the planning model hands it
    // WebVideo::makeWebVideo.
    using WebVideoMaker = std::function<void(const QString& source, const QString& destination, double seconds)>;
    void setWebVideoMaker(WebVideoMaker maker);
    // The copy's name: the SHA-256 of "path|size|modified|v2" in lower-case hex,
    // then ".mp4". Size and modified (seconds since 1970) are 0 and 0.0 when the
    // source cannot be read. The seconds asked for are not part of it.
    static QString webVideoName(const QString& source);
    // The path of the finished web copy of `source`: made once per state of the
    // file (path, size, modification time) and reused while that stays; a copy
    // is finished when its ".ok" marker is there. Making one first prunes
    // unfinished copies and hidden leftovers older than an hour. One call per
    // copy at a time: a second call for the same source waits and gets the copy
    // the first made. A file changed while its copy was made leaves no copy.
    // Throws the maker's error, the file system's, or Problem.
    // Blocks; run it off the GUI thread.
    QString videoForWeb(const QString& source, double seconds);
    // Called on a call's own thread as it begins to wait for another call
    // making the same copy (in any store of the process), before it waits;
    // it must not call into a store. For tests; none by default.
    static void setWebVideoWaiting(std::function<void()> waiting);

    // ---- web copies of pictures in share-cache ----
    // The picture's web copy kept as share-cache/`name` (its fingerprint and
    // ".jpg"; any other name is outsideFolder), written whole under a hidden
    // name first. A file already kept under that name holds these bytes and
    // stays. Like the web copies of videos, kept copies stay for good. The
    // path; throws the file system's error. Blocks.
    QString keepWebPicture(const QString& name, const QByteArray& bytes);

private:
    // `relative` below root: its folder opened (real folders only) and its last name.
    struct Place {
        SafeFiles::Fd folder;
        QByteArray name;
    };
    void openRoot();
    // A new descriptor of the store's folder holding it shared: no sweep runs
    // until it is closed.
    SafeFiles::Fd holdForWriting() const;
    // Removes the hidden files of writers that ended mid-way, when no writer
    // holds the folder.
    void sweepLeftovers();
    Place placeOf(const QString& checkedPath, bool makeFolders) const;
    QString relativeOf(const QString& checkedPath) const;
    void pruneWebVideos(int folder, const QByteArray& keeping) const;
    // The store's JSON files: synced temporary file, rename, folder synced.
    // With `keepAs`, the file replaced is given that name too (a hard link).
    void writeAtomically(const QString& fileName, const std::string& bytes, const QString& keepAs = {}) const;
    static std::string jsonText(const JsonKit::Json& j, JsonKit::Layout layout = JsonKit::Layout::compact);
    // A new file under a hidden name, synced, then named without replacing.
    void writeNew(const QString& checkedPath, const QByteArray& bytes) const;
    // A JSON file of the store; nothing when there is none. One larger than
    // largestStoreFile is not read (`tooLarge`, no bytes).
    struct StoreFile {
        QByteArray bytes;
        bool tooLarge = false;
        Date modified;
    };
    std::optional<StoreFile> readFile(const QString& fileName) const;
    // Renames the file "<stem>-unreadable-<seconds>.json" (then "-2", "-3"...
    // up to `names` names), never replacing one; the new name. With
    // `keepPlace` the file keeps its own name too (a second name, where the
    // file system has hard links). Throws the file system's error (EEXIST when
    // every name is taken).
    QString moveAside(const QString& fileName, const QString& stem, int names, bool keepPlace = false) const;
    // layouts.json, settings.json or switching-off.json, when there is one that
    // can be read; one too large is moved aside and listed in setAside_.
    std::optional<QByteArray> readSideFile(const QString& fileName, const QString& stem);
    // Throws the error of the last read of the side file when it failed.
    void refuseUnread(const QString& fileName) const;
    // Bytes copied to "<stem>-unreadable-<seconds>.json", never replacing a
    // file; the copy's name, or empty.
    QString copyAside(const QString& stem, const QByteArray& bytes);
    // Non-empty bytes of a side file that did not read whole copied aside and
    // listed in setAside_.
    void keepUnreadable(const QString& fileName, const QString& stem, const QByteArray& bytes);
    // A list of layouts or switch-offs read: the entries it could not read
    // kept in `into` (under lock_) and listed in setAside_, when there are any.
    template <class T>
    std::optional<std::vector<T>> readSideList(const QString& fileName, const QString& stem, const char* what,
                                               std::vector<std::string> Storage::*into);
    // The list's JSON text with the entries of `kept` after its own.
    std::string withKept(const JsonKit::Json& list, std::vector<std::string> Storage::*kept) const;
    // Board list from bytes; nothing when they are not a JSON array.
    struct Decoded {
        std::vector<Board> boards;
        std::vector<std::string> kept;  // link passwords sealed
        int damaged = 0;                // of the kept, those damaged
        // Whether the bytes held a link password in the clear, and then the
        // list again with every password sealed (nothing when it cannot be written).
        bool clear = false;
        std::optional<std::string> resealed;
    };
    std::optional<Decoded> decodeBoards(const QByteArray& bytes);
    void backUp(const StoreFile& file, const Decoded& decoded) const;
    std::string boardText(const Board& board);

    // What readAhead read, each taken by the first load of its file; under lock_.
    struct ReadAhead {
        std::optional<std::vector<PendingSwitchOff>> switchOffs;
        std::optional<std::vector<Board>> boards;
        std::exception_ptr boardsFailed;
        std::optional<StudioSettings> settings;
        std::optional<PhoneTickFile> phoneTicks;
        std::optional<std::vector<SavedLayout>> layouts;
    };
    template <class T>
    std::optional<T> takeAhead(std::optional<T> ReadAhead::*read) {
        std::lock_guard guard(lock_);
        return std::exchange(ahead_.*read, std::nullopt);
    }

    // The whole seconds since 1970 a set-aside copy made now is named after.
    QString secondsNow() const;

    QString root_;
    SafeFiles::Fd rootFd_;
    std::unique_ptr<StoreHold> hold_;
    std::shared_ptr<PasswordSeal> seal_;
    Clock clock_;

    mutable std::mutex lock_;
    std::set<QString> saved_;
    std::vector<std::string> keptBoards_;
    std::vector<std::string> keptLayouts_;
    std::vector<std::string> keptSwitchOffs_;
    // The side files whose last read failed: none is saved over while it is here.
    std::set<QString> unreadSideFiles_;
    // Link passwords of the last load sealed with a key this one cannot open,
    // by board: written back as they were (see boardText).
    struct UnopenedPassword {
        std::string sealed;
        std::optional<QUuid> link;
    };
    std::map<QUuid, UnopenedPassword> unopenedPasswords_;
    std::vector<SetAside> setAside_;

    ReadAhead ahead_;

    std::optional<LoadProblem> loadProblem_;
    std::atomic<bool> boardsUnread_{false};
    // boards.json is one this store read whole or wrote: the next save keeps it as the backup.
    std::atomic<bool> boardsWhole_{false};
    WebVideoMaker webVideoMaker_;  // under lock_
};

}  // namespace wendle
