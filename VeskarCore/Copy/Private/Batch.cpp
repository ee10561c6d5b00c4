#include "VeskarCore/Copy/Private/Batch.h"

#include "VeskarCore/Copy/Private/Log.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <algorithm>
#include <functional>
#include <system_error>

namespace VerifiedCopy {

void Batch::finish(const Plan& plan, const Tuning& tuning) {
    if (before) {
        std::binary_semaphore& ready = single() && before->single() ? before->durable : before->proven;
        ready.acquire();
        ready.release();
        if (before->failedAlready()) {
            failed = true;
            for (Member& m : members) m.leftover = discard(m.written);
            before.reset();
            markDurable();
            proven.release();
            return;
        }
    }
    std::vector<Proof> proofs = prove(plan, tuning);
    markDurable();
    proven.release();
    name(plan, proofs);
}

CopyError Batch::otherFailure(const std::exception& e, Member& m, const Plan& plan) {
    CopyError error(CopyError::Kind::other, QString::fromLocal8Bit(e.what()), std::nullopt,
                    {.path = m.item.destination(), .drive = plan.target.name});
    if (auto left = discard(m.written)) error.leftover = left;
    return error;
}

void Batch::markDurable() {
    if (!durableMarked.exchange(true)) durable.release();
}

std::vector<Batch::Proof> Batch::prove(const Plan& plan, const Tuning& tuning) {
    const size_t n = members.size();
    std::vector<Proof> proofs(n);
    // The whole batch made durable by one sync of the volume where it can
    // be; the first file's descriptor was opened before any of the batch
    // was written, so the sync fails if any of their write-backs did. A
    // batch of one file (a large one) keeps its own sync: the volume's
    // would also wait for the next file, which is being written meanwhile.
    // A file written behind is timed once its last write is done, or the
    // write would move its time again.
    for (Member& m : members)
        if (m.written.writing) m.written.writing->written();
    for (Member& m : members) setTime(m.written, m.item);
    const bool volumeSynced = n > 1 && syncVolume(members.front().written.file->writer());
    std::atomic<size_t> next{0};
    // A batch of one file tells the batch after it once the file is durable.
    const std::function<void()> durableNow = n == 1 ? std::function<void()>([this] { markDurable(); }) : nullptr;
    auto proveNext = [&] {
        for (size_t k = next++; k < n; k = next++) {
            Member& m = members[k];
            try {
                proofs[k] = proveOne(m.written, m.item, plan, tuning, volumeSynced, durableNow);
            } catch (const CopyError& e) {
                proofs[k] = e;
                failed = true;
            } catch (const std::exception& e) {
                proofs[k] = otherFailure(e, m, plan);
                failed = true;
            }
        }
    };
    const int threads = static_cast<int>(std::min<size_t>(n, static_cast<size_t>(std::max(1, tuning.batchThreads))));
    {
        std::vector<std::jthread> helpers;
        auto log = ReadOnlyFile::readLog();
        for (int t = 1; t < threads; ++t) {
            try {
                Seam::thread(members.front().index);
                helpers.emplace_back([&proveNext, log] {
                    ReadOnlyFile::ReadLogBinding binding(log);
                    proveNext();
                });
            } catch (const std::system_error& e) {
                // The files are proven on the threads there are.
                qCInfo(lcCopy) << "a helper proving copied files could not be started:" << e.what();
                break;
            }
        }
        proveNext();
    }
    return proofs;
}

void Batch::name(const Plan& plan, std::vector<Proof>& proofs) {
    const size_t n = members.size();
    bool stopped = false;
    if (before) {
        before->finished.acquire();
        before->finished.release();
        stopped = before->failedAlready();
        before.reset();
        if (stopped) failed = true;
    }
    for (size_t k = 0; k < n; ++k) {
        Member& m = members[k];
        auto& proof = *proofs[k];
        if (auto* error = std::get_if<CopyError>(&proof)) {
            // Already discarded by its proof.
            if (stopped) m.leftover = error->leftover;
            else m.result = *error;
            stopped = true;
            continue;
        }
        if (stopped) {
            m.leftover = discard(m.written);
            continue;
        }
        try {
            Finished done = nameOne(m.written, m.item, plan, std::get<Proven>(proof), m.syncDir, k == 0);
            m.folderUnsynced = std::move(done.folderUnsynced);
            m.result = std::move(done);
        } catch (const CopyError& e) {
            m.result = e;
            if (e.kind == CopyError::Kind::nameRefused) {
                // Only this file fails; the files named before it in its folder are
                // synced as its name would have, through the folder its copy holds
                // open: the path may lead elsewhere by now, or nowhere.
                const QString folder = plan.target.mount + u'/' + m.item.folder;
                if (const int synced = m.syncDir ? m.written.file->syncFolder() : 0) {
                    m.folderUnsynced = errorFromErrno(synced, plan);
                    m.folderUnsynced->details.path = folder;
                }
            }
            if (e.kind == CopyError::Kind::nameRefused && !m.folderUnsynced) continue;
            stopped = true;
            failed = true;
        } catch (const std::exception& e) {
            m.result = otherFailure(e, m, plan);
            stopped = true;
            failed = true;
            continue;
        }
        if (m.folderUnsynced) {
            stopped = true;
            failed = true;
        }
    }
}
}  // namespace VerifiedCopy
