#pragma once
// Private to the verified copy: the temporary files of the next small files,
// made on a thread of their own ahead of their copy.

#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace VerifiedCopy {

class TempFile;

// Makes the temporary files of the files the copy takes up next, a few files
// ahead, so that the copying thread does not wait for the drive to make each
// one (on a busy disk a new file can wait for the drive's journal). Only
// unnamed temporary files are made ahead: nothing can see them, and one the
// copy never uses simply vanishes. On a volume that keeps no unnamed files the
// first one made tells, and from then on each copy makes its own, as always.
// A file that could not be made ahead is made by its copy, which then meets
// the failure itself, with its own words and at its own step.
class TempFilesAhead {
public:
    // `covers` says which items are made ahead (those the read-ahead reads).
    TempFilesAhead(const Plan& plan, std::function<bool(int)> covers, int files);
    ~TempFilesAhead();
    TempFilesAhead(const TempFilesAhead&) = delete;
    TempFilesAhead& operator=(const TempFilesAhead&) = delete;

    // The unnamed temporary file made for item `index` (waits while it is
    // being made), or nothing: the copy makes its own. Files made for items
    // before it are let go: the copy has moved past them.
    std::unique_ptr<TempFile> take(int index);

    // Stops making files and waits for the thread; then the hidden files made
    // ahead that could not be proven gone, for the run's report.
    QStringList finish();

private:
    void loop();

    const Plan plan_;
    const std::function<bool(int)> covers_;
    const int files_;
    std::mutex lock_;
    std::condition_variable cond_;
    std::map<int, std::unique_ptr<TempFile>> ready_;  // made, not yet taken
    QStringList leftovers_;                           // hidden files made ahead that may still be there
    int wanted_ = 0;     // the copy takes this item up next
    int making_ = -1;    // the item whose file is being made now
    bool stopped_ = false;
    std::jthread thread_;
};

}  // namespace VerifiedCopy
