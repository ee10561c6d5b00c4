#pragma once
// Private to the verified copy: included by its own sources, its tests and its
// benchmark only.

#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Copy/VerifiedCopy.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

class Catalog;

namespace VerifiedCopy {

// One throttled device (tests and tuning): one transfer at a time at a fixed rate.
class Device {
public:
    explicit Device(double bytesPerSecond) : bytesPerSecond_(bytesPerSecond) {}
    // Runs the transfer of n bytes, then sleeps until the rate allows the next.
    template <class Transfer>
    auto pace(int64_t n, Transfer&& transfer) {
        std::lock_guard l(lock_);
        const uint64_t start = begin();
        if constexpr (std::is_void_v<decltype(transfer())>) {
            transfer();
            end(start, n);
        } else {
            auto r = transfer();
            end(start, n);
            return r;
        }
    }

private:
    uint64_t begin();
    void end(uint64_t start, int64_t n);
    double bytesPerSecond_;
    std::mutex lock_;
    uint64_t freeAt_ = 0;
};

struct Pace {
    std::shared_ptr<Device> card;
    std::shared_ptr<Device> drive;
};

enum class Flush { everyFile, everyFolder };

// A file larger than one piece is read back piece by piece, each once it is
// durable, while the next is written; its finish reads only the last piece.
// Each piece costs a sync, which flushes the drive's cache and holds up the
// writer meanwhile: smaller pieces measured slower. A file of one piece or
// less is read back whole by its finish, while the next file is written.
inline constexpr int64_t defaultPiece = 536870912;  // 512 MiB

// How a run is carried out. Every normal run uses the defaults; tests and the
// benchmark tune it. Faults are put in through the system-call seam (Seam.h).
struct Tuning {
    bool skipSpaceCheck = false;
    bool serial = false;  // one 4 MiB buffer, one reader, finishes on the calling thread
    std::optional<Pace> pace;
    std::optional<Flush> flush;
    std::optional<int64_t> piece;  // durable pieces of large files, read back while the rest is written
    // Files from this size on are written past memory (direct I/O), as the
    // drive's own limit is measured; a short last chunk goes through memory.
    int64_t directFrom = 67108864;  // 64 MiB
    // Copied files are finished in batches: made durable and read back
    // together on `batchThreads` threads, then named in plan order, while the
    // next batch is copied. A batch closes at this many files or bytes.
    int batchFiles = 64;
    int64_t batchBytes = 67108864;  // 64 MiB
    int batchThreads = 4;
    // Small files are read whole from the card ahead of their copy: at most
    // this many files and bytes ahead (0 files: none), the bytes of each
    // counted until it is written.
    int readAheadFiles = 8;
    int64_t readAheadBytes = 16777216;  // 16 MiB
    // This many of them are read at once: a card, or a disk that is being
    // written too, answers several reads in flight faster than one at a time.
    int readAheadThreads = 2;
    // The unnamed temporary files of the files read ahead are made ahead of
    // their copy too, as many files ahead, off the copying thread.
    bool tempFilesAhead = true;
};

// What a run checks before it writes, built from the catalog by rules(); tests
// may give their own.
struct Rules {
    // Nothing when the source is where the plan says, else the refusal.
    std::function<std::optional<CopyError>(const Plan&)> source;
    // The target may take this kind of copy.
    std::function<bool(const Plan&)> target;
    // The destination folder of an item is allowed for this plan.
    std::function<bool(const Plan&, const QString& folder)> destination;
    // A card file that changed since it was checked loses its catalogued fingerprint.
    std::function<void(const QString& drive, const QString& path)> clearHash;
};

// The checks of a run as the catalog and the mounted volumes answer them: the
// source is the card, folder or working drive the plan names, the target takes
// this kind of copy, destinations lie where this kind of copy may write.
Rules rules(Catalog& catalog);

// Told what a running copy is doing, file by file (1-based) and byte by
// byte; returns false to stop it. run() feeds its work context from it.
using ProgressFn = std::function<bool(const Progress&)>;

// Carries out a plan with the given rules; never throws.
Report runWith(const Plan& plan, bool userConfirmed, bool skipClashes, const Rules& rules, const ProgressFn& progress,
               const Tuning& tuning = {});

// Linux stands in for the mount path that disappears with its volume: the
// target is gone when no volume with the plan's uuid is mounted at its mount
// path any more; the source likewise (a folder source: when it is missing).
bool targetGone(const Plan& plan);
bool sourceGone(const Plan& plan);

// The drive-side rules: a failure creating, writing, syncing, closing, reading
// back or renaming the temporary file, or listing a destination folder.
CopyError errorFromErrno(int errorNumber, const Plan& plan);
// A name that could not be made in the destination folder (the temporary
// file's or the final one) for item `index`: when the error number is one a
// file system gives for a name it cannot hold, and the folder (held open as
// `folder`, at `folderPath`) and both volumes still answer, the target refused
// the name (exFAT through FUSE answers "no such file" for a character it
// forbids); otherwise the drive-side rules.
CopyError errorFromNaming(int errorNumber, int index, const Item& item, const Plan& plan, int folder,
                          const QString& folderPath);
// The card-side rules: opening or reading the source failed.
CopyError errorFromCardErrno(int errorNumber, const Plan& plan);

// Syncs a folder to the medium, for item `item` (-1: none): 0, or the error
// number (also when the folder cannot be opened).
int syncFolder(const QString& path, int item = -1);
// The same for a folder held open as `fd`. A file system that cannot sync a
// folder at all counts as done: the names given there are as durable as it
// can make them.
int syncFolder(int fd, const QString& path, int item);

// Destination paths some run is writing now, across the whole process.
class InFlight {
public:
    static InFlight& shared();
    static QString key(const QString& path) { return path.toCaseFolded(); }
    bool claim(const QString& key);
    void release(const QStringList& keys);

private:
    std::mutex lock_;
    QSet<QString> paths_;
};

}  // namespace VerifiedCopy
