#pragma once
#include <QString>
#include <memory>
#include <sys/types.h>
#include <utility>

namespace wendle {

// A program's hold on a store's folder, so that no two programs keep their
// boards in one folder, each writing over what the other saved: two computers
// sharing a home folder, or a start the one-program check did not see. The
// hold is an exclusive lock on the folder's hidden ".lock" file, taken by the
// first store of the process on that folder and shared by its later ones; it
// goes with the last of them, or with the process however it ends.
class StoreHold {
public:
    // The hold on the folder open as `folder` (at `path`, for the log); none
    // when another program holds it. A folder where no lock can be had (no
    // lock file can be made there, or its file system keeps no locks) is held
    // without one, logged: the store works there as before.
    static std::unique_ptr<StoreHold> take(int folder, const QString& path);
    ~StoreHold();
    StoreHold(const StoreHold&) = delete;
    StoreHold& operator=(const StoreHold&) = delete;

private:
    using Key = std::pair<dev_t, ino_t>;
    explicit StoreHold(Key key) : key_(key) {}
    Key key_;
};

}  // namespace wendle
