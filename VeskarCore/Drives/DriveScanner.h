#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Files/HeldVolume.h"
#include "VeskarCore/Files/WorkContext.h"
#include "Common/Date.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

// Brings the catalog's picture of one mounted volume up to date: walks it,
// compares every regular file with the rows the catalog holds, judges a camera
// card's files, writes the differences in one transaction and fingerprints what
// the options ask. It never writes to the volume. Made per job; no locking of
// its own beyond the catalog's.
class DriveScanner {
public:
    struct Options {
        // The role to scan the volume as; none: the role the catalog records, else a guess.
        std::optional<DriveRole> role;
        // After the writes, fingerprint every counted file without one, whatever the role.
        bool fingerprintAll = false;
        // The same, only when the role in effect is card.
        bool fingerprintCard = true;
        // Told how many regular files the walk found, unless the scan was
        // stopped by then (it then writes no listing); cards only; any thread.
        std::function<void(int)> listed;
        // Capture times read at once on a card; below 1 counts as 1.
        int parallelReads = 6;
        // Called once after the walk; an exception it throws ends the scan.
        std::function<void()> walked;
        // Called on the scan's thread once the walk has read each folder (its
        // path from the top, "" for the top), while it holds the volume: tests
        // hold a walk there. An exception it throws ends the scan.
        std::function<void(const QString& folder)> folderRead;
        // Opens each folder below the top for the walk (as HeldVolume's
        // opener); none: the system's openat2. Tests stand in for a kernel
        // without it.
        HeldVolume::Opener folderOpener;
        // Only a drive the catalog records when the scan starts: one forgotten
        // before the scan began is not written back (Cancelled).
        bool onlyRecorded = false;
        // The drive (its uuid) the caller means to read at the mount point:
        // another volume found there (the drive swapped for another since it
        // was looked at) ends the scan as driveGone before anything is
        // written, so the role asked for is never given to the other.
        std::optional<QString> drive;
    };

    struct Report {
        DriveRecord drive;
        int added = 0;
        int changed = 0;  // other size, modification, birth or change time
        int removed = 0;
        int unchanged = 0;
        int originals = 0;
        int notCounted = 0;
        int hashed = 0;
        int folders = 0;
        int skipped = 0;
        // The copy's hidden temporary files that no live copy held, removed
        // from a working or backup drive (paths relative to its top).
        QStringList leftoversRemoved;
    };

    class ScanError : public std::exception {
    public:
        enum class Kind {
            cannotList,  // a folder could not be listed; nothing was written
            driveGone,   // the drive went away, or another volume took its mount point
            removed,     // the drive was removed from the catalog while it was scanned (Cancelled)
        };
        // `folder` relative to the mount point, empty for the top folder; errno 0 when unknown.
        // An error that tells of a damaged file system (an I/O error, a structure
        // that needs cleaning) says the drive needs a repair, and how for its
        // `fileSystem` ("exfat", "ext4", …; empty when unknown).
        static ScanError cannotList(const QString& folder, const QString& drive, int32_t errorNumber,
                                    const QString& fileSystem = {});
        // The sentence that says a drive's file system needs a repair, and how.
        static QString repairAdvice(const QString& drive, const QString& fileSystem);
        static ScanError driveGone(const QString& drive);
        // The drive gone once what the walk found is written (while its files
        // are fingerprinted): those writes stay, so it claims nothing unchanged.
        static ScanError driveGoneAfterWrites(const QString& drive);

        Kind kind() const { return kind_; }
        const QString& folder() const { return folder_; }
        const QString& drive() const { return drive_; }
        int32_t errorNumber() const { return errorNumber_; }
        const QString& description() const { return description_; }
        const char* what() const noexcept override { return utf8_.c_str(); }

    protected:
        ScanError(Kind k, QString folder, QString drive, int32_t errorNumber, QString description);

    private:
        Kind kind_;
        QString folder_;
        QString drive_;
        int32_t errorNumber_ = 0;
        QString description_;
        std::string utf8_;
    };

    // The drive was removed from the catalog while it was being scanned: a
    // ScanError of kind `removed`, thrown from inside the transaction, so
    // nothing was written.
    class Cancelled : public ScanError {
    public:
        explicit Cancelled(const QString& drive);
    };

    // Byte progress of fingerprintRemaining.
    struct KnowProgress {
        int64_t doneBytes = 0;
        int64_t totalBytes = 0;
        // 100 when there is nothing to do; else whole percent, truncated.
        int percent() const;
        bool operator==(const KnowProgress&) const = default;
    };

    explicit DriveScanner(Catalog& catalog) : catalog(catalog) {}

    Catalog& catalog;

    // Scans the volume mounted at `mountPoint`. Throws ReadOnlyFile::ReadError
    // (volume facts; volumeLeaving when the volume is let go while it is
    // walked, the walk letting go of it), ScanError, Catalog::CatalogError,
    // Cancelled, what `walked` and `folderRead` throw, and the fingerprint
    // failures other than a file that changed or cannot be read (passed over,
    // a card's marked unreadable).
    // `work`: progress counts the files found while walking (the total is not
    // known), then the card files whose capture times are read, then the files
    // fingerprinted (with their bytes); its status receiver is told the stage
    // ("Indexing …", "Reading … on the card…", "Fingerprinting 1 of 2…"), on the
    // scanning thread. A stop request before the catalog is
    // written throws WorkContext::Stopped and leaves the catalog's picture of
    // the volume as it was; a stop while fingerprinting afterwards ends the
    // fingerprinting and gives the report.
    Report scan(const QString& mountPoint, const Options& options, const WorkContext& work = {});
    Report scan(const QString& mountPoint);

    // card when the volume classifies as a card (disk images allowed, no layout), else unassigned.
    static DriveRole guessRole(const QString& mountPoint, bool removable);
    static bool looksLikeCameraMedia(const QString& mountPoint, bool removable);

    // Fingerprints one catalogued file and stores it with its row, with the
    // file's change time. Nothing when the file is gone or is not provably the
    // file the row describes (size, modification and change time), before and
    // after the read. Throws the read errors and Catalog::CatalogError; with
    // `work`, WorkContext::Stopped at a stop asked during the read.
    std::optional<QString> fingerprint(const FileRecord& row, const QString& mountPoint,
                                       const WorkContext* work = nullptr);

    // Fingerprints the counted files of a drive that still lack one, `parallel`
    // at a time on worker threads of its own (below 2: on the calling thread),
    // and blocks until done. True when the chosen files (with `only` or
    // `kinds`), else the whole drive, are fully fingerprinted; false when given
    // up while paused. Throws only Catalog::CatalogError.
    // `work`: progress counts the chosen files and the bytes fingerprinted
    // (KnowProgress is its bytes): the stretch starts, then one report counts
    // those already fingerprinted as done, then each file's name as its turn comes and
    // its count once its turn has passed (a file passed over adds no bytes);
    // a stop request ends the
    // work at the next file, or within the file being read (between its
    // chunks), which then keeps no fingerprint and is not counted. Before each file a worker waits while the context
    // asks for a pause, storing what it read, and gives up when a stop is
    // requested meanwhile.
    // Fingerprints are stored in batches (a transaction every 64 files or half
    // a second, and before a pause or the end), so byte progress runs up to one
    // batch ahead of the catalog; whatever was read is stored before this returns.
    bool fingerprintRemaining(const QString& drive, const QString& mountPoint,
                              const std::optional<QSet<MediaKind>>& kinds, std::optional<Date> since,
                              const std::optional<QSet<QString>>& only, const std::optional<QSet<QString>>& first,
                              int parallel, const WorkContext& work = {});

    // Whether the drive (its uuid) is what the mount point holds: false when
    // it is gone, another volume took its place, or its facts cannot be read.
    static bool holdsDrive(const QString& mountPoint, const QString& drive);

    // Readers that suit a medium at once: 2 on solid state, else 1.
    static int readersAtOnce(MediumType medium);

private:
    // A fingerprint read from a file, with the state the file was in throughout
    // the read, not yet stored.
    struct Read {
        QString hash;
        Catalog::FileState state;
        Date at;
    };
    // Fingerprints the file when it is provably the one the row describes,
    // before and after the read; nothing otherwise. Throws the read errors.
    std::optional<Read> read(const FileRecord& row, const QString& mountPoint, const WorkContext* work = nullptr);
    // Stores a fingerprint read, when the row still describes the bytes read.
    bool store(const FileRecord& row, const Read& read);
    // The workers of fingerprintRemaining and the fingerprints they wait to store.
    class Fingerprinting;
};
