#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Copy/Private/Batch.h"
#include "VeskarCore/Copy/Private/DriveWriter.h"
#include "VeskarCore/Copy/Private/Log.h"
#include "VeskarCore/Copy/Private/ReadAhead.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Copy/Private/Steps.h"
#include "VeskarCore/Copy/Private/TempFilesAhead.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <map>
#include <set>
#include <system_error>
#include <unistd.h>

namespace VerifiedCopy {

InFlight& InFlight::shared() {
    static InFlight* instance = new InFlight;
    return *instance;
}

bool InFlight::claim(const QString& key) {
    std::lock_guard l(lock_);
    if (paths_.contains(key)) return false;
    paths_.insert(key);
    return true;
}

void InFlight::release(const QStringList& keys) {
    std::lock_guard l(lock_);
    for (const QString& k : keys) paths_.remove(k);
}

namespace {

class Run {
public:
    Run(const Plan& plan, const Rules& rules, const ProgressFn& progress, const Tuning& tuning)
        : plan_(plan), rules_(rules), progress_(progress), tuning_(tuning) {}
    ~Run() {
        for (const auto& [folder, fd] : heldFolders_) ::close(fd);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Report go(bool userConfirmed, bool skipClashes) {
        for (const Item& i : plan_.items) report_.outcomes.push_back({i, Result::notStarted()});
        for (const Item& c : plan_.clashes) {
            const QString folderName = c.folder.section(u'/', -1);
            report_.outcomes.push_back(
                {c, Result::skipped(QStringLiteral("A file called %1 is already in %2. Veskar never overwrites.").arg(c.name, folderName))});
        }
        std::optional<CopyError> stop = refused(userConfirmed, skipClashes);
        if (!stop) {
            stop = items();
            // The card is let go as soon as nothing more is copied from it.
            if (tempsAhead_) leftovers_ << tempsAhead_->finish();
            tempsAhead_.reset();
            ahead_.reset();
            driveWriter_.reset();
            // The names given in a folder whose last file was not reached are
            // made durable now; where that fails, none of them counts as copied.
            if (stop)
                for (const QString& folder : touched_) {
                    if (durable_.contains(folder)) continue;
                    const QString path = plan_.target.mount + u'/' + folder;
                    if (const int e = syncTouched(folder)) {
                        CopyError unsynced = errorFromErrno(e, plan_);
                        unsynced.details.path = path;
                        folderNotDurable(folder, unsynced);
                    }
                }
            InFlight::shared().release(claims_);
            leftovers_.removeDuplicates();
            report_.leftovers = leftovers_;
        }
        if (stop) {
            report_.stopped = stopText(plan_, stop->kind, stop->reason);
            report_.stopCause = std::move(stop);
        }
        return report_;
    }

private:
    using Stop = std::optional<CopyError>;

    Stop refused(bool userConfirmed, bool skipClashes) {
        using K = CopyError::Kind;
        if (!userConfirmed) return CopyError(K::notConfirmed, QStringLiteral("Not copied: you haven't clicked Copy."));
        if (!plan_.problems.empty())
            return CopyError(K::planProblems, plan_.problemTexts().join(u' '), std::nullopt,
                             {.count = static_cast<int>(plan_.problems.size())});
        if (!plan_.clashes.empty() && !skipClashes) {
            const auto n = static_cast<int>(plan_.clashes.size());
            return CopyError(
                K::clashes,
                n == 1 ? QStringLiteral("1 file has the same name as a file already in the folder. Nothing was copied.")
                       : QStringLiteral("%1 files have the same name as a file already in the folder. Nothing was copied.").arg(n),
                std::nullopt, {.count = n});
        }
        if (auto refusal = rules_.source(plan_)) return refusal;
        const CopyError notWorking(K::targetRefused, workingDriveNotPluggedIn(plan_.target.name), std::nullopt,
                                   {.path = plan_.target.mount, .drive = plan_.target.name});
        if (!rules_.target(plan_)) return notWorking;
        const auto volume = Volumes::at(plan_.target.mount);
        if (!volume || volume->uuid != plan_.target.uuid) return notWorking;
        if (!tuning_.skipSpaceCheck)
            if (auto refusal = tooLittleRoom()) return refusal;
        for (const QString& folder : plan_.folders()) {
            const QString path = plan_.target.mount + u'/' + folder;
            if (auto problem = ReadOnlyFile::writeFenceProblem(path, plan_.target.mount))
                return CopyError(K::folderRefused, problem->sentence + QStringLiteral(" Nothing was copied."), std::nullopt,
                                 {.path = path, .drive = plan_.target.name});
            try {
                QSet<QString> taken;
                for (const QString& name : ReadOnlyFile::list(path)) taken.insert(name.toCaseFolded());
                names_[folder] = taken;
            } catch (const ReadOnlyFile::ReadError& e) {
                CopyError error = errorFromErrno(e.errorNumber() != 0 ? e.errorNumber() : EIO, plan_);
                error.details.path = path;
                return error;
            }
        }
        return std::nullopt;
    }

    // The space the target has free, read just now. A volume that does not
    // answer is gone (or unreadable), never full: its error goes through the
    // drive-side rules.
    Stop tooLittleRoom() {
        Seam::Step step{.point = Seam::Point::spaceCheck};
        Seam::at(step);
        int error = 0;
        const std::optional<int64_t> free = Volumes::freeSpace(plan_.target.mount, &error);
        if (!free) {
            CopyError gone = errorFromErrno(error, plan_);
            gone.details.path = plan_.target.mount;
            return gone;
        }
        if (*free >= plan_.bytes + spare) return std::nullopt;
        return CopyError(CopyError::Kind::notEnoughSpace, spaceProblem(plan_.target.name, plan_.bytes, *free), std::nullopt,
                         {.drive = plan_.target.name, .bytes = plan_.bytes, .free = *free});
    }

    Stop items() {
        std::map<QString, int> lastIndex;
        for (int i = 0; i < static_cast<int>(plan_.items.size()); ++i) lastIndex[plan_.items[i].folder] = i;
        const Flush flush = tuning_.flush.value_or(Flush::everyFile);  // fsync reaches the medium either way
        const int64_t piece = tuning_.piece.value_or(defaultPiece);
        const int files = static_cast<int>(plan_.items.size());
        // Small files are read whole from the card ahead of their copy, and
        // written on a thread of their own, while the copying thread
        // fingerprints them one after another. A test that finishes each file
        // before the next starts sees the card read file by file.
        if (!tuning_.serial && !tuning_.pace && tuning_.readAheadFiles > 0 &&
            !(Seam::active() && Seam::finishEachBeforeNext())) {
            try {
                driveWriter_.emplace();
                ahead_.emplace(plan_, tuning_.directFrom, tuning_.readAheadFiles, tuning_.readAheadBytes,
                               tuning_.readAheadThreads);
                // Their temporary files are made ahead too, off the copying thread.
                if (tuning_.tempFilesAhead)
                    tempsAhead_.emplace(plan_, [this](int index) { return ahead_->covers(index); },
                                        tuning_.readAheadFiles);
            } catch (const std::system_error& e) {
                // No threads to be had for it: every file is read in its turn.
                qCWarning(lcCopy) << "small files are copied without reading ahead:" << e.what();
                tempsAhead_.reset();
                ahead_.reset();
                driveWriter_.reset();
            }
        }

        for (int i = 0; i < files; ++i) {
            const Item& item = plan_.items[i];
            if (Seam::active() && Seam::finishEachBeforeNext()) {
                if (auto failure = settle()) return failure;
                Seam::Step step{.point = Seam::Point::beforeItem, .item = i};
                Seam::at(step);
            }
            if (!progress_(Progress{i + 1, files, item.name, bytesDone_, plan_.bytes})) return stopStep();
            if (failedAlready()) return stopStep();

            const QString folded = item.name.toCaseFolded();
            if (names_[item.folder].contains(folded)) {
                if (auto failure = settle()) return failure;
                return failItem(i, CopyError(CopyError::Kind::nameTaken,
                                             nameTakenText(item.name),
                                             std::nullopt, {.path = item.destination(), .drive = plan_.target.name}));
            }
            names_[item.folder].insert(folded);
            const QString key = InFlight::key(plan_.target.mount + u'/' + item.folder + u'/' + item.name);
            if (!InFlight::shared().claim(key)) {
                if (auto failure = settle()) return failure;
                return failItem(i, CopyError(CopyError::Kind::nameBusy,
                                             nameBusyText(item.name),
                                             std::nullopt, {.path = item.destination(), .drive = plan_.target.name}));
            }
            claims_ << key;
            if (touched_.insert(item.folder).second) holdFolder(item.folder);

            auto onChunk = [&](int64_t soFar) {
                if (!progress_(Progress{i + 1, files, item.name, bytesDone_ + soFar, plan_.bytes})) return false;
                return !failedAlready();
            };

            // The reading of the next small files from the card starts while this one is copied.
            if (!tuning_.serial && !tuning_.pace && !ahead_)
                for (int ahead = i == 0 ? 1 : prefetchFiles; ahead <= prefetchFiles && i + ahead < files; ++ahead)
                    prefetch(plan_.items[i + ahead], plan_);

            // Few small files are still being written while the next is read.
            while (static_cast<int>(writing_.size()) >= writesBehind) {
                writing_.front()->written();
                writing_.pop_front();
            }
            ReadAlready already;
            if (ahead_) already = {ahead_->take(i), &*driveWriter_, tempsAhead_ ? tempsAhead_->take(i) : nullptr};
            std::optional<Written> written;
            try {
                try {
                    written = copyOne(i, item, plan_, rules_, tuning_, flush, piece, onChunk, already);
                } catch (const CopyError&) {
                    throw;
                } catch (const std::exception& e) {
                    // A failure that is not the copy's own stops the run like any
                    // other, with the files before it still finished and reported.
                    throw CopyError(CopyError::Kind::other, QString::fromLocal8Bit(e.what()), std::nullopt,
                                    {.path = item.destination(), .drive = plan_.target.name});
                }
            } catch (const CopyError& error) {
                if (auto failure = settle()) {
                    if (error.leftover) leftovers_ << *error.leftover;
                    return failure;
                }
                using K = CopyError::Kind;
                // A name the target cannot hold was told apart from a drive
                // gone where it was refused: only that file stays uncopied.
                if (error.kind == K::nameRefused ||
                    (!plan_.from<FolderSource>() && (error.kind == K::cardChanged || error.kind == K::cardUnreadable) &&
                     !sourceGone(plan_) && !targetGone(plan_))) {
                    report_.outcomes[i].result = Result::failed(error);
                    if (error.leftover) leftovers_ << *error.leftover;
                    if (error.kind == K::cardChanged && rules_.clearHash) rules_.clearHash(plan_.sourceUUID(), item.source);
                    bytesDone_ += item.size;
                    // The folder's last file will not sync it: the files named
                    // there before it (all settled above) are synced now.
                    if (lastIndex[item.folder] == i) {
                        const QString folder = plan_.target.mount + u'/' + item.folder;
                        if (const int e = syncTouched(item.folder, i)) {
                            CopyError unsynced = errorFromErrno(e, plan_);
                            unsynced.details.path = folder;
                            return folderNotDurable(item.folder, unsynced);
                        }
                        madeDurable(item.folder);
                    }
                    continue;
                }
                return failItem(i, error);
            }

            // A file read ahead is written by the drive writer, whose memory the
            // read-ahead bounds; other small files are written by threads of their own.
            if (written->writing && !written->readAhead) writing_.push_back(written->writing);
            bytesDone_ += item.size;
            if (!open_) open_ = std::make_shared<Batch>();
            open_->members.push_back({i, std::move(*written), item, lastIndex[item.folder] == i, std::nullopt, std::nullopt});
            open_->bytes += item.size;
            if (tuning_.serial || static_cast<int>(open_->members.size()) >= tuning_.batchFiles ||
                open_->bytes >= tuning_.batchBytes || (Seam::active() && Seam::finishEachBeforeNext())) {
                if (auto failure = startFinish()) return failure;
            }
        }
        return settle();
    }

    // Starts finishing the open batch once the batch before the last one is
    // settled; the last one may still be being made durable and read back
    // (the open batch's thread waits for that, not the copying thread). When
    // either failed already, the open batch is discarded: its files stay not
    // started.
    Stop startFinish() {
        if (!open_) return std::nullopt;
        auto batch = std::move(open_);
        open_.reset();
        Stop failure;
        while (finishing_.size() > 1 && !failure) failure = settleOldest();
        if (!failure && !finishing_.empty() && finishing_.back()->failedAlready()) failure = settleOldest();
        if (failure) {
            settlePending();  // what is left is discarded by its own finish; its leftovers are gathered
            for (Batch::Member& m : batch->members)
                if (auto left = discard(m.written)) leftovers_ << *left;
            return failure;
        }
        batch->before = finishing_.empty() ? nullptr : finishing_.back();
        finishing_.push_back(batch);
        if (!tuning_.serial) {
            try {
                Seam::thread(batch->members.front().index);
                auto log = ReadOnlyFile::readLog();
                batch->worker = std::jthread([batch, plan = plan_, tuning = tuning_, log]() mutable {
                    ReadOnlyFile::ReadLogBinding binding(log);
                    batch->finish(plan, tuning);
                    batch->finished.release();
                });
                return std::nullopt;
            } catch (const std::system_error& e) {
                // No thread to be had: the batch is finished here, before the next file.
                qCWarning(lcCopy) << "copied files are finished on the copying thread:" << e.what();
            }
        }
        batch->finish(plan_, tuning_);
        batch->finished.release();
        return std::nullopt;
    }

    // Finishes every copied file: the open batch and the ones before it. The
    // first failure, if any failed.
    Stop settle() {
        if (auto failure = startFinish()) return failure;
        return settlePending();
    }

    bool failedAlready() const {
        return std::any_of(finishing_.begin(), finishing_.end(), [](const auto& b) { return b->failedAlready(); });
    }

    // Waits for every batch being finished, in plan order; the failure of the first failed file.
    Stop settlePending() {
        Stop failure;
        while (!finishing_.empty())
            if (Stop f = settleOldest(); f && !failure) failure = std::move(f);
        return failure;
    }

    // Waits for the oldest batch being finished and takes its outcomes; the
    // failure of its first failed file. A batch after a failed one has no
    // failure of its own: its files were discarded and stay not started.
    Stop settleOldest() {
        auto batch = std::move(finishing_.front());
        finishing_.pop_front();
        batch->finished.acquire();
        batch->finished.release();
        if (batch->worker.joinable()) batch->worker.join();
        Stop failure;
        for (Batch::Member& m : batch->members) {
            if (m.leftover) leftovers_ << *m.leftover;
            if (!m.result) continue;
            if (auto* done = std::get_if<Finished>(&*m.result)) {
                Outcome& o = report_.outcomes[m.index];
                o.item.hash = done->hash;
                o.writtenMtimeNs = done->mtimeNs;
                o.writtenCtimeNs = done->ctimeNs;
                o.sourceCtimeNs = done->sourceCtimeNs;
                o.result = Result::copied();
                o.readBack = done->readBack;
                if (done->readBack == ReadBackWay::maybeFromMemory)
                    report_.notices.push_back(
                        {Notice::Kind::readBackFromMemory,
                         {.path = o.item.destination(), .drive = plan_.target.name},
                         QStringLiteral("%1 may have been checked against memory rather than read back from %2: %3.")
                             .arg(o.item.name, plan_.target.name, done->readBackDetail)});
                if (done->leftover) leftovers_ << *done->leftover;
            } else if (const auto& error = std::get<CopyError>(*m.result); error.kind == CopyError::Kind::nameRefused) {
                report_.outcomes[m.index].result = Result::failed(error);  // only this file; the run went on
                if (error.leftover) leftovers_ << *error.leftover;
            } else if (!failure) {
                failure = failItem(m.index, error);
            }
            if (m.folderUnsynced) {
                Stop unsynced = folderNotDurable(m.item.folder, *m.folderUnsynced);
                if (!failure) failure = std::move(unsynced);
            } else if (m.syncDir && (std::holds_alternative<Finished>(*m.result) ||
                                     std::get<CopyError>(*m.result).kind == CopyError::Kind::nameRefused)) {
                madeDurable(m.item.folder);  // synced after its name was given or refused
            }
        }
        return failure;
    }

    // The sync that was to make the names given in `folder` durable failed:
    // none of the files named there is proven on the medium, so none counts as copied.
    Stop folderNotDurable(const QString& folder, const CopyError& error) {
        for (Outcome& o : report_.outcomes)
            if (o.item.folder == folder && o.result.kind == Result::Case::copied) o.result = Result::failed(error);
        return error;
    }

    // A folder the run starts copying into is held open from then on, and the
    // names given there are synced through it: a drive unmounted lazily under
    // the copy (its volume still reachable by what holds it open) makes them
    // durable all the same, and only a failure of that sync counts against them.
    void holdFolder(const QString& folder) {
        const QString path = plan_.target.mount + u'/' + folder;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) heldFolders_[folder] = fd;  // else its copy fails, or the sync by its path does
    }

    // A folder synced after its last file is let go: a run over thousands of
    // folders holds open only those still waiting for their sync.
    void madeDurable(const QString& folder) {
        durable_.insert(folder);
        if (const auto held = heldFolders_.find(folder); held != heldFolders_.end()) {
            ::close(held->second);
            heldFolders_.erase(held);
        }
    }

    // Syncs a touched folder: 0, or the error number.
    int syncTouched(const QString& folder, int item = -1) {
        const QString path = plan_.target.mount + u'/' + folder;
        const auto held = heldFolders_.find(folder);
        return held == heldFolders_.end() ? syncFolder(path, item) : syncFolder(held->second, path, item);
    }

    Stop failItem(int index, const CopyError& error) {
        report_.outcomes[index].result = Result::failed(error);
        if (error.leftover) leftovers_ << *error.leftover;
        return error;
    }

    Stop stopStep() {
        if (auto failure = settle()) return failure;
        return CopyError(CopyError::Kind::stopped, youStoppedText());
    }

    const Plan& plan_;
    const Rules& rules_;
    const ProgressFn& progress_;
    const Tuning& tuning_;
    Report report_;
    std::map<QString, QSet<QString>> names_;
    std::set<QString> touched_;
    std::set<QString> durable_;  // folders synced after their last file
    std::map<QString, int> heldFolders_;  // touched folders, held open to sync them
    QStringList claims_;
    QStringList leftovers_;
    int64_t bytesDone_ = 0;
    std::shared_ptr<Batch> open_;     // copied files waiting to be finished together
    std::deque<std::shared_ptr<Batch>> finishing_;  // batches being finished, oldest first (at most two)
    std::deque<std::shared_ptr<Writing>> writing_;  // small files written behind, oldest first
    std::optional<DriveWriter> driveWriter_;        // writes the files read ahead
    std::optional<ReadAhead> ahead_;                // reads small files ahead of their copy
    std::optional<TempFilesAhead> tempsAhead_;      // makes their temporary files ahead (uses ahead_)
};

}  // namespace

Report runWith(const Plan& plan, bool userConfirmed, bool skipClashes, const Rules& rules, const ProgressFn& progress,
               const Tuning& tuning) {
    return Run(plan, rules, progress, tuning).go(userConfirmed, skipClashes);
}

}  // namespace VerifiedCopy
