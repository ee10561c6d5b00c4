#pragma once
#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QSet>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <variant>

class Catalog;
namespace Fingerprint { class Stream; }
namespace ReadOnlyFile { class Reader; }

// The one engine behind every copy: each file is streamed into a hidden
// temporary file next to its destination, fingerprinted on the way, made
// durable, read back from the device and compared, and only then given its
// name by a rename that never replaces a file.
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

inline constexpr int64_t defaultPiece = 536870912;  // 512 MiB

// Options of a run. Every normal run uses the defaults; the rest is for tests and tuning.
struct Faults {
    std::optional<int> corruptItem;       // invert the first byte of this item's copy after fingerprinting it
    bool skipSpaceCheck = false;
    std::function<void(int)> beforeItem;  // called before each item, once the previous finish is settled
    bool serial = false;                  // one 4 MiB buffer, one reader, finishes on the calling thread
    std::optional<Pace> pace;
    std::optional<Flush> flush;
    std::optional<int64_t> piece;
    std::function<void(int64_t)> pushed;  // bytes now durable, after each piece
};

// The read-back of a temporary file that runs while it is still being written.
class ReadBack {
public:
    using Outcome = std::variant<QString, CopyError>;
    // Opens the file for reading from the device and starts the thread.
    // Throws the reader's error or FingerprintError::noMemory.
    static std::unique_ptr<ReadBack> start(const QString& path, std::shared_ptr<Device> device, const Plan& plan);
    ~ReadBack();

    void raiseSafe(int64_t n);
    void cancel();
    // The whole file is written and durable: read to the end and give the result.
    Outcome complete();

private:
    ReadBack() = default;
    void run();

    std::mutex lock_;
    std::condition_variable cond_;
    int64_t safe_ = 0;
    bool whole_ = false;
    bool cancelled_ = false;
    bool done_ = false;
    std::optional<Outcome> result_;
    std::unique_ptr<ReadOnlyFile::Reader> reader_;
    std::unique_ptr<Fingerprint::Stream> stream_;
    std::shared_ptr<Device> device_;
    Plan plan_;
    std::jthread thread_;
};

// What a successful copy hands to the finish.
struct Written {
    int fd = -1;
    QString temp;
    QString final;
    QString dir;
    bool companionWasThere = false;
    QString cardHash;
    std::shared_ptr<ReadBack> check;
};

// A finished, verified file.
struct Finished {
    QString hash;
    int64_t mtimeNs = 0;                 // the modification time the target actually keeps
    std::optional<QString> leftover;     // a temporary name that could not be removed after the file got its name
};

// What a run checks before it writes, built from the catalog by run(); tests
// may give their own.
struct Rules {
    // Step 5: nothing when the source is where the plan says, else the refusal.
    std::function<std::optional<QString>(const Plan&)> source;
    // Step 6: the target may take this kind of copy.
    std::function<bool(const Plan&)> target;
    // The destination folder of an item is allowed for this plan.
    std::function<bool(const Plan&, const QString& folder)> destination;
    // A card file that changed since it was checked loses its catalogued fingerprint.
    std::function<void(const QString& drive, const QString& path)> clearHash;
};

using ProgressFn = std::function<bool(const Progress&)>;

// Copies one item into its hidden temporary file; throws CopyError.
Written copyOne(const Item& item, const Plan& plan, const Rules& rules, bool corrupt, const Faults& faults, Flush flush,
                int64_t piece, const std::function<bool(int64_t)>& onChunk);

// Makes a copied file durable, reads it back, compares and renames it; throws CopyError.
Finished finishOne(Written written, const Item& item, const Plan& plan, const Faults& faults, Flush flush, bool syncFolder);

// The fingerprint of a file read from the device from start to end.
QString readBackFingerprint(const QString& path, const std::shared_ptr<Device>& device);

// Removes a hidden temporary file (only a ".<name>.veskar-copy" name); false when unlinking failed.
bool removeTemp(const QString& path);
// Removes the "._" companion of a path when it is a small regular file.
void removeCompanion(const QString& path);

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

// Carries out a plan with the given rules; never throws.
Report runWith(const Plan& plan, bool userConfirmed, bool skipClashes, const Rules& rules, const ProgressFn& progress,
               const Faults& faults = {});

// The checks of a run as the catalog and the mounted volumes answer them: the
// source is the card, folder or working drive the plan names, the target takes
// this kind of copy, destinations lie where this kind of copy may write.
Rules rules(Catalog& catalog);

// Carries out a plan, checking it first against the catalog and the mounted
// volumes; never throws. `progress` returns false to stop the copy.
Report run(const Plan& plan, bool userConfirmed, bool skipClashes, Catalog& catalog, const ProgressFn& progress);
// The same, told by a work context: its progress counts the plan's files and
// bytes (a file is done once the copy moves on from it), naming the file being
// copied; a stop request stops the copy as `progress` returning false does.
// The copy's own threads read with the context's settings.
Report run(const Plan& plan, bool userConfirmed, bool skipClashes, Catalog& catalog, const WorkContext& work);

// Syncs a folder to the medium; failures are ignored.
void syncFolder(const QString& path);

// Linux stands in for the mount path that disappears with its volume: the
// target is gone when no volume with the plan's uuid is mounted at its mount
// path any more; the source likewise (a folder source: when it is missing).
bool targetGone(const Plan& plan);
bool sourceGone(const Plan& plan);

// Records the verified copies of a finished run in the catalog: the new files
// of the target with their fingerprints, its new folders, and the source
// files' fingerprints where they had none. Never fails; catalog errors are absorbed.
void catalogueCopies(const Report& report, const QString& workingUUID, const QString& workingMount, Catalog& catalog,
                     const std::optional<QString>& cardUUID);
// Only the fingerprints: the target's rows that still describe the copies,
// and the source rows without one.
void recordFingerprints(const Report& report, const QString& workingUUID, const QString& workingMount, Catalog& catalog,
                        const std::optional<QString>& cardUUID);

// The lines that tell the user what a run did.
QStringList summary(const Report& report, const Plan& plan);

}  // namespace VerifiedCopy
