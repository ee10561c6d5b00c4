/*
 * Collects the contents of the boards files set aside in the store's folder, first listing the
 * matching names and then reading each file. An empty list means none was found to read, while
 * nullopt means the folder or one of the files could not be read.
 */
#include "WendleCore/Store/Storage.h"

#include "WendleCore/Store/StoreLog.h"

#include <QFile>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>

namespace wendle {

std::optional<std::vector<QByteArray>> Storage::setAsideBoards() const {
    SafeFiles::Fd listing(::openat(rootFd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing.ok() ? ::fdopendir(listing.get()) : nullptr;
    if (!dir) {
        qCWarning(lcStore) << "the boards files set aside cannot be looked for:" << strerror(errno);
        return std::nullopt;
    }
    // closedir closes the descriptor as well, so leaving it with the Fd would close it twice.
    listing.release();  // the listing owns it now
    std::vector<QString> names;
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name.startsWith(QLatin1String("boards-unreadable-")) && name.endsWith(QLatin1String(".json")))
            names.push_back(name);
    }
    ::closedir(dir);
    std::vector<QByteArray> out;
    for (const QString& name : names) {
        try {
            std::optional<StoreFile> file = readFile(name);
            if (!file) continue;  // gone since the listing
            if (file->tooLarge) {
                qCWarning(lcStore) << "the boards file set aside as" << name << "is too large to be looked in";
                // One such file ends the search, and the contents already gathered are dropped
                // rather than returned as a partial list.
                return std::nullopt;
            }
            out.push_back(std::move(file->bytes));
        } catch (const std::exception& e) {
            qCWarning(lcStore) << "the boards file set aside as" << name << "cannot be read:" << e.what();
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace wendle
