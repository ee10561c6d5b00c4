/*
 * Collects the file names that paths go by, so that a video copy is recognised even when a board
 * reaches it by another path. The disk is read on a detached thread, which hands its set back
 * through state both sides own.
 */
#include "WendleModel/Removals/StoredFileNames.h"

#include "WendleModel/WendleLog.h"

#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace wendle::StoredFileNames {

std::vector<QString> of(const QString& path) {
    // Comes first and needs no file on disk: flushing reads front() as the copy's own name.
    std::vector<QString> out{QFileInfo(path).fileName()};
    // realpath rather than Qt's own: the look may end only after the program
    // has begun to go, and then touches nothing of Qt's but the name's text.
    if (char* real = ::realpath(QFile::encodeName(path).constData(), nullptr)) {
        const QString resolved = QFile::decodeName(real);
        std::free(real);
        // A link a.mov to /v/b.mov gives both a.mov and b.mov.
        out.push_back(resolved.mid(resolved.lastIndexOf(u'/') + 1));
    }
    return out;
}

std::optional<std::set<QString>> within(std::vector<QString> paths, std::chrono::milliseconds wait) {
    struct Shared {
        std::mutex lock;
        std::condition_variable ended;
        std::optional<std::set<QString>> names;
    };
    // Shared, since after a timeout the thread outlives this call.
    const auto shared = std::make_shared<Shared>();
    try {
        std::thread([shared, paths = std::move(paths)] {
            std::set<QString> names;
            for (const QString& path : paths) {
                if (path.isEmpty()) continue;
                for (QString& name : of(path)) names.insert(std::move(name));
            }
            // Locked only after the disk work: wait_for must retake the lock to return on time.
            std::lock_guard held(shared->lock);
            shared->names = std::move(names);
            shared->ended.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        qCWarning(lcModel).noquote() << "Video copies: the boards' files cannot be looked at -" << error.what();
        return std::nullopt;
    }
    std::unique_lock held(shared->lock);
    // An empty set means no names; none means unknown.
    if (!shared->ended.wait_for(held, wait, [&] { return shared->names.has_value(); })) return std::nullopt;
    return std::move(shared->names);
}

}  // namespace wendle::StoredFileNames
