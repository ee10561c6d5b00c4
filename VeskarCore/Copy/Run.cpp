#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QHash>
#include <cerrno>
#include <map>
#include <set>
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

// The pending finish of one copied file.
struct Check {
    explicit Check(int index) : index(index) {}
    int index;
    std::mutex lock;
    std::binary_semaphore finished{0};
    std::optional<std::variant<Finished, CopyError>> result;
    std::jthread worker;

    bool failedAlready() {
        std::lock_guard l(lock);
        return result && std::holds_alternative<CopyError>(*result);
    }
};

class Run {
public:
    Run(const Plan& plan, const Rules& rules, const ProgressFn& progress, const Faults& faults)
        : plan_(plan), rules_(rules), progress_(progress), faults_(faults) {}

    Report go(bool userConfirmed, bool skipClashes) {
        for (const Item& i : plan_.items) report_.outcomes.push_back({i, Result::notStarted()});
        for (const Item& c : plan_.clashes) {
            const QString folderName = c.folder.section(u'/', -1);
            report_.outcomes.push_back(
                {c, Result::skipped(QStringLiteral("A file called %1 is already in %2. Veskar never overwrites.").arg(c.name, folderName))});
        }
        if (auto refusal = refused(userConfirmed, skipClashes)) {
            report_.stopped = *refusal;
            return report_;
        }
        std::optional<QString> stop = items();
        if (stop) {
            for (const QString& folder : touched_) syncFolder(plan_.workingMount + u'/' + folder);
        }
        InFlight::shared().release(claims_);
        report_.stopped = stop;
        report_.leftovers = leftovers_;
        return report_;
    }

private:
    std::optional<QString> refused(bool userConfirmed, bool skipClashes) {
        if (!userConfirmed) return QStringLiteral("Not copied: you haven't clicked Copy.");
        if (!plan_.problems.isEmpty()) return plan_.problems.join(u' ');
        if (!plan_.clashes.empty() && !skipClashes) {
            const auto n = plan_.clashes.size();
            return n == 1 ? QStringLiteral("1 file has the same name as a file already in the folder. Nothing was copied.")
                          : QStringLiteral("%1 files have the same name as a file already in the folder. Nothing was copied.").arg(n);
        }
        if (auto refusal = rules_.source(plan_)) return refusal;
        const QString notWorking = QStringLiteral("%1 isn't plugged in as your working drive. Nothing was copied.").arg(plan_.working);
        if (!rules_.target(plan_)) return notWorking;
        const auto volume = Volumes::at(plan_.workingMount);
        if (!volume || volume->uuid != plan_.workingUUID) return notWorking;
        if (!faults_.skipSpaceCheck && volume->free < plan_.bytes + spare)
            return spaceProblem(plan_.working, plan_.bytes, volume->free);
        for (const QString& folder : plan_.folders()) {
            const QString path = plan_.workingMount + u'/' + folder;
            if (auto problem = ReadOnlyFile::writeFenceProblem(path, plan_.workingMount))
                return problem->sentence + QStringLiteral(" Nothing was copied.");
            try {
                QSet<QString> taken;
                for (const QString& name : ReadOnlyFile::list(path)) taken.insert(name.toCaseFolded());
                names_[folder] = taken;
            } catch (const ReadOnlyFile::ReadError& e) {
                const int err = e.errorNumber() != 0 ? e.errorNumber() : EIO;
                const CopyError error = errorFromErrno(err, plan_);
                return stopText(plan_, error.kind, error.reason);
            }
        }
        return std::nullopt;
    }

    std::optional<QString> items() {
        std::map<QString, int> lastIndex;
        for (int i = 0; i < static_cast<int>(plan_.items.size()); ++i) lastIndex[plan_.items[i].folder] = i;
        const Flush flush = faults_.flush.value_or(Flush::everyFile);
        const int64_t piece = faults_.piece.value_or(defaultPiece);
        const int files = static_cast<int>(plan_.items.size());

        for (int i = 0; i < files; ++i) {
            const Item& item = plan_.items[i];
            if (faults_.beforeItem) {
                if (auto failure = settle()) return failure;
                faults_.beforeItem(i);
            }
            if (!progress_(Progress{i + 1, files, item.name, bytesDone_, plan_.bytes})) return stopStep();
            if (pending_ && pending_->failedAlready()) return stopStep();

            const QString folded = item.name.toCaseFolded();
            if (names_[item.folder].contains(folded)) {
                if (auto failure = settle()) return failure;
                return failItem(i, CopyError(CopyError::Kind::nameTaken,
                                             QStringLiteral("A file called %1 is already in the folder.").arg(item.name)));
            }
            names_[item.folder].insert(folded);
            const QString key = InFlight::key(plan_.workingMount + u'/' + item.folder + u'/' + item.name);
            if (!InFlight::shared().claim(key)) {
                if (auto failure = settle()) return failure;
                return failItem(i, CopyError(CopyError::Kind::nameBusy,
                                             QStringLiteral("Another copy is putting a file called %1 into that folder right now.").arg(item.name)));
            }
            claims_ << key;
            touched_.insert(item.folder);

            bool stoppedByPending = false;
            auto onChunk = [&](int64_t soFar) {
                if (!progress_(Progress{i + 1, files, item.name, bytesDone_ + soFar, plan_.bytes})) return false;
                if (pending_ && pending_->failedAlready()) {
                    stoppedByPending = true;
                    return false;
                }
                return true;
            };

            std::optional<Written> written;
            try {
                written = copyOne(item, plan_, rules_, faults_.corruptItem == i, faults_, flush, piece, onChunk);
            } catch (const CopyError& error) {
                if (auto failure = settle()) {
                    if (error.leftover) leftovers_ << *error.leftover;
                    return failure;
                }
                using K = CopyError::Kind;
                if (!plan_.fromMac && (error.kind == K::cardChanged || error.kind == K::cardUnreadable) &&
                    !sourceGone(plan_) && !targetGone(plan_)) {
                    report_.outcomes[i].result = Result::failed(error.reason);
                    if (error.leftover) leftovers_ << *error.leftover;
                    if (error.kind == K::cardChanged && rules_.clearHash) rules_.clearHash(plan_.cardUUID, item.source);
                    bytesDone_ += item.size;
                    continue;
                }
                (void)stoppedByPending;
                return failItem(i, error);
            }

            bytesDone_ += item.size;
            if (auto failure = settle()) {
                discard(*written);
                return failure;
            }
            startFinish(i, std::move(*written), item, flush, lastIndex[item.folder] == i);
        }
        return settle();
    }

    void startFinish(int index, Written written, const Item& item, Flush flush, bool syncDir) {
        auto check = std::make_shared<Check>(index);
        pending_ = check;
        auto work = [check, written = std::move(written), item, plan = plan_, faults = faults_, flush, syncDir]() mutable {
            std::variant<Finished, CopyError> result = CopyError(CopyError::Kind::other, QString());
            try {
                result = finishOne(std::move(written), item, plan, faults, flush, syncDir);
            } catch (const CopyError& e) {
                result = e;
            }
            {
                std::lock_guard l(check->lock);
                check->result = std::move(result);
            }
            check->finished.release();
        };
        if (faults_.serial) work();
        else check->worker = std::jthread(std::move(work));
    }

    // Waits for the previous file's finish; its failure text, if it failed.
    std::optional<QString> settle() {
        if (!pending_) return std::nullopt;
        auto check = std::move(pending_);
        pending_.reset();
        check->finished.acquire();
        check->finished.release();
        if (check->worker.joinable()) check->worker.join();
        std::lock_guard l(check->lock);
        if (auto* done = std::get_if<Finished>(&*check->result)) {
            Outcome& o = report_.outcomes[check->index];
            o.item.hash = done->hash;
            o.writtenMtimeNs = done->mtimeNs;
            o.result = Result::copied();
            if (done->leftover) leftovers_ << *done->leftover;
            return std::nullopt;
        }
        return failItem(check->index, std::get<CopyError>(*check->result));
    }

    std::optional<QString> failItem(int index, const CopyError& error) {
        report_.outcomes[index].result = Result::failed(error.reason);
        if (error.leftover) leftovers_ << *error.leftover;
        return stopText(plan_, error.kind, error.reason);
    }

    std::optional<QString> stopStep() {
        if (auto failure = settle()) return failure;
        return QStringLiteral("You stopped the copy.");
    }

    // A copied file that will not be finished: stop its read-back, close it, remove it.
    void discard(Written& w) {
        if (w.check) w.check->cancel();
        ::close(w.fd);
        if (!removeTemp(w.temp) || targetGone(plan_)) leftovers_ << w.temp;
    }

    const Plan& plan_;
    const Rules& rules_;
    const ProgressFn& progress_;
    const Faults& faults_;
    Report report_;
    std::map<QString, QSet<QString>> names_;
    std::set<QString> touched_;
    QStringList claims_;
    QStringList leftovers_;
    int64_t bytesDone_ = 0;
    std::shared_ptr<Check> pending_;
};

}  // namespace

Report runWith(const Plan& plan, bool userConfirmed, bool skipClashes, const Rules& rules, const ProgressFn& progress,
               const Faults& faults) {
    return Run(plan, rules, progress, faults).go(userConfirmed, skipClashes);
}

}  // namespace VerifiedCopy
