#pragma once
// Private to the verified copy: the copy and the finish of one file (see the
// states in VerifiedCopy.h).

#include "VeskarCore/Copy/Private/DeviceReader.h"
#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Copy/Private/TempFile.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

namespace Fingerprint { class Stream; }

namespace VerifiedCopy {

// What was read back: the fingerprint of the bytes on the target, and how they were read.
struct ReadBackResult {
    QString hash;
    ReadBackWay way = ReadBackWay::fromDevice;
    QString detail;  // why, when not fromDevice
};

// The read-back of a temporary file that runs while it is still being written.
class ReadBack {
public:
    using Outcome = std::variant<ReadBackResult, CopyError>;
    // Opens the file for reading from the device and starts the thread.
    // Throws ReadBackError or FingerprintError::noMemory.
    static std::unique_ptr<ReadBack> start(int item, const Item& planned, const TempFile& file, std::shared_ptr<Device> device,
                                           const Plan& plan);
    ~ReadBack();

    void raiseSafe(int64_t n);
    void cancel();
    // The whole file is written and durable: read to the end and give the result.
    Outcome complete();

private:
    ReadBack() = default;
    void run();
    // Reads the file back as it becomes durable until `outcome` is set. Throws std::bad_alloc.
    void readAll(std::optional<Outcome>& outcome);

    std::mutex lock_;
    std::condition_variable cond_;
    int64_t safe_ = 0;
    bool whole_ = false;
    bool cancelled_ = false;
    bool done_ = false;
    std::optional<Outcome> result_;
    std::unique_ptr<DeviceReader> reader_;
    std::unique_ptr<Fingerprint::Stream> stream_;
    std::shared_ptr<Device> device_;
    int index_ = -1;
    Item item_;
    Plan plan_;
    std::jthread thread_;
};

// The writing of a small file that goes on after its copy returned, while the
// next file is read from the card. Nothing may sync, time, read back, close or
// remove the file before written() returned.
class Writing {
public:
    virtual ~Writing() = default;
    // Waits until every byte handed over is written (or the writing failed);
    // 0 or the error number. Any thread, any number of times.
    virtual int written() = 0;
};

// What a successful copy hands to the finish: state 1 done, the file still
// open, and its last bytes perhaps still being written (`writing`).
struct Written {
    int index = -1;
    std::shared_ptr<TempFile> file;
    bool companionWasThere = false;
    QString cardHash;
    std::shared_ptr<ReadBack> check;
    std::shared_ptr<Writing> writing;  // declared after `file`: let go of first
    bool readAhead = false;            // its bytes were read ahead; the drive writer writes them
    // The change time the source had as it was looked at before its read (absent: none told).
    std::optional<int64_t> sourceCtimeNs;
};

// Files up to this size (one chunk) are written behind: their copy returns once
// every byte was read from the card and fingerprinted, and the run keeps at
// most `writesBehind` such writings going while it reads the next file.
inline constexpr int64_t writeBehindLimit = 8388608;  // 8 MiB
inline constexpr int writesBehind = 2;

// The failure of a read-back: the drive-side rules, or the hidden name no
// longer names the file written.
CopyError readBackFailure(const ReadBackError& error, const Item& item, const Plan& plan);

// A copy that will not be finished: stops its read-back, closes and removes
// its temporary file. The path that may still be on the target, if any.
std::optional<QString> discard(Written& written);

// The failure of a source file that changed while (or since) it was read.
QString changedWhileCopiedText(const Plan& plan, const Item& item);

// A finished, verified, named file.
struct Finished {
    QString hash;
    int64_t mtimeNs = 0;              // the modification time the target actually keeps
    std::optional<QString> leftover;  // a temporary name that could not be removed after the file got its name
    ReadBackWay readBack = ReadBackWay::fromDevice;
    QString readBackDetail;           // why, when not fromDevice
    std::optional<int64_t> ctimeNs;   // the change time the file had once named (absent: none told)
    std::optional<int64_t> sourceCtimeNs;  // the source's change time before its read (absent: none told)
    // The file got its name, but the folder's sync that was to make the names
    // given there durable failed with this.
    std::optional<CopyError> folderUnsynced;
};

// Starts reading a small source file from the card into memory, ahead of its
// copy, so that its reading overlaps the copy of the file before it. Nothing
// is checked or kept: the copy reads and checks the file as always.
inline constexpr int64_t prefetchLimit = 8388608;  // 8 MiB
inline constexpr int prefetchFiles = 2;             // this many files ahead
void prefetch(const Item& item, const Plan& plan);

class DriveWriter;
struct AheadFile;

// A small file already read whole from the card (ReadAhead), and the writer
// that writes such files behind their copy.
struct ReadAlready {
    std::shared_ptr<AheadFile> file;
    DriveWriter* writer = nullptr;
    std::shared_ptr<TempFile> temp;  // its unnamed temporary file, made ahead (TempFilesAhead), if any
};

// Copies item `index` into its hidden temporary file; throws CopyError. A
// failure to write a file written behind is told by its proof, not here. With
// `ahead`, the bytes read ahead are fingerprinted and written, when they are
// of the file the copy finds on the card now; else the copy reads the card.
Written copyOne(int index, const Item& item, const Plan& plan, const Rules& rules, const Tuning& tuning, Flush flush,
                int64_t piece, const std::function<bool(int64_t)>& onChunk, const ReadAlready& ahead = {});

// copyOne of a file read ahead: fingerprints the bytes read and hands them to
// the writer. A read error is the card's; bytes that are not the planned file
// whole are a change. Throws CopyError.
Written copyReadAhead(int index, const Item& item, const Plan& plan, const ReadAlready& ahead, bool companionWasThere,
                      const std::function<bool(int64_t)>& onChunk);

// A copied file made durable (state 2) and read back equal (state 3), not yet named.
struct Proven {
    int64_t mtimeNs = 0;  // the modification time the target actually keeps
    ReadBackResult onTarget;
};

// Gives the copy the card file's modification time; done before the copy is
// made durable, so the time is durable with the bytes. A failure is logged.
void setTime(Written& written, const Item& item);

// Makes everything written on the volume `fd` is on durable at once (syncfs),
// where that volume's own sync is known to write back every file, commit and
// flush the device's cache (ext4, xfs, btrfs). `fd` must have been opened
// before any of the files it stands for were written: the call then fails if
// the write-back of any of them failed. False: not done, or it failed; each
// file must then be synced on its own, which tells which of them failed.
bool syncVolume(int fd);

// States 2 and 3: makes the file durable (unless `volumeSynced`: syncVolume
// succeeded after it was written), reads it back from the device and
// compares. Its time must be set already. Throws CopyError, the temporary file
// discarded. Files of one batch are proven on several threads at once.
// `durable`, when given, is called once the file is durable, before its read-back.
Proven proveOne(Written& written, const Item& item, const Plan& plan, const Tuning& tuning, bool volumeSynced,
                const std::function<void()>& durable = {});

// State 4: gives a proven file its final name (and syncs its folder when
// asked). Throws CopyError, the temporary file discarded. The drive is looked
// up in full (mount table, identity) when `lookUpTarget`; else it is enough
// that its mount point still shows the volume the file is on, and answers:
// a batch looks it up for its first file only.
Finished nameOne(Written& written, const Item& item, const Plan& plan, const Proven& proven, bool syncFolder,
                 bool lookUpTarget = true);

// The fingerprint of a file read from the device from start to end (`size`,
// the bytes expected, only chooses how many reads to keep in flight); throws ReadBackError.
ReadBackResult readBackFingerprint(int item, const TempFile& file, int64_t size, const std::shared_ptr<Device>& device);

}  // namespace VerifiedCopy
