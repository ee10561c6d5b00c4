#pragma once
// Private to the verified copy: the copied files of a run finished together.

#include "VeskarCore/Copy/Private/Steps.h"

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <semaphore>
#include <thread>
#include <variant>
#include <vector>

namespace VerifiedCopy {

// Copied files finished together: made durable and read back on several
// threads at once (their syncs and reads in flight together), then named one
// by one in plan order. The first failure stops the naming: the files after it
// are discarded and stay not started, as a file copied after a failed one
// always was. A batch goes to a thread of its own as soon as it closes, and
// the copying thread goes on with the next files. That thread makes the batch
// durable and reads it back once the batch before it is durable and read back
// (one batch's syncs and reads in flight at a time), while that one's naming
// may still go on; its own naming waits for that one's. A batch of one file
// (a large one) after another such batch waits only for that one to be
// durable: its sync does not wait for the other's file, so the two read-backs
// may be in flight together. When the batch before failed, the batch is
// discarded: before its sync, or at its naming.
struct Batch {
    struct Member {
        int index;
        Written written;
        Item item;
        bool syncDir;
        // The finish; none when the member was discarded after an earlier failure.
        std::optional<std::variant<Finished, CopyError>> result;
        std::optional<QString> leftover;  // of a discarded member
        // The folder's sync after the member (its last file) failed: no file named there is proven.
        std::optional<CopyError> folderUnsynced;
    };
    std::vector<Member> members;
    int64_t bytes = 0;
    std::atomic<bool> failed{false};
    std::shared_ptr<Batch> before;      // still being finished when this one started; let go once it is
    std::binary_semaphore durable{0};   // a batch of one file: it was made durable, or failed
    std::binary_semaphore proven{0};    // every member made durable and read back, or failed
    std::binary_semaphore finished{0};  // every member named, failed or discarded
    std::jthread worker;

    bool failedAlready() const { return failed.load(); }
    bool single() const { return members.size() == 1; }

    void finish(const Plan& plan, const Tuning& tuning);

private:
    using Proof = std::optional<std::variant<Proven, CopyError>>;

    // A failure of a member's finish that is not the copy's own (a thread the
    // system would not start, say): the member fails with the system's words,
    // and its copy, not proven, goes.
    static CopyError otherFailure(const std::exception& e, Member& m, const Plan& plan);
    std::atomic<bool> durableMarked{false};

    // Once, from whichever comes first: the file durable, or the batch done with.
    void markDurable();

    // Every member made durable and read back; a member that failed has its error.
    std::vector<Proof> prove(const Plan& plan, const Tuning& tuning);

    // Named in plan order: after the batch before, and only when it did not fail.
    void name(const Plan& plan, std::vector<Proof>& proofs);
};

}  // namespace VerifiedCopy
