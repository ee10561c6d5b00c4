#pragma once
#include <QString>
#include <array>
#include <atomic>
#include <thread>

// Things other than a regular file put where a program expects one: a FIFO,
// a socket, a folder and a symbolic link (to a regular file beside it).
namespace SpecialFiles {

enum class Kind { fifo, socket, folder, link };
inline constexpr std::array<Kind, 4> all{Kind::fifo, Kind::socket, Kind::folder, Kind::link};

const char* name(Kind kind);
// Makes one at `path` (nothing may be there); false when that failed.
bool make(const QString& path, Kind kind);

// Ends a stall on a FIFO: from `seconds` after it is made until it goes away,
// it keeps opening the FIFO at `path` for writing and closing it again, so a
// reader stuck opening or reading it gets to the end of the file and the test
// can fail on the time taken instead of hanging.
class Unstaller {
public:
    explicit Unstaller(QString path, double seconds = 5);
    ~Unstaller();
    Unstaller(const Unstaller&) = delete;
    Unstaller& operator=(const Unstaller&) = delete;

    // Whether it ever found a reader waiting.
    bool wasNeeded() const { return needed_; }

private:
    QString path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> needed_{false};
    std::thread thread_;
};

}  // namespace SpecialFiles
