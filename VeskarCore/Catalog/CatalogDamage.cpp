// A catalog file that can no longer be read: found while opening, kept aside,
// and replaced by a fresh one.
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/CatalogLog.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

// The journal files SQLite keeps beside the catalog; they belong to the damaged
// file and must not be read into the fresh one.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// "<folder>/catalog-damaged-20261228-113205.sqlite", or with "-2", "-3"… when taken.
QString setAsideName(const QString& path, Date now) {
    const QFileInfo info(path);
    const QString stem = info.completeBaseName() + QStringLiteral("-damaged-") +
                         now.toQDateTime().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate =
            info.path() + u'/' + stem + (n == 1 ? QString() : u'-' + QString::number(n)) + suffix;
        bool taken = QFileInfo::exists(candidate);
        for (const char* companion : kCompanions) taken = taken || QFileInfo::exists(candidate + QLatin1String(companion));
        if (!taken) return candidate;
    }
}

// Moves the file and its journal files; false (with errno) when the file itself could not be moved.
bool moveDamaged(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return false;
    for (const char* companion : kCompanions) {
        const QByteArray source = QFile::encodeName(from + QLatin1String(companion));
        if (std::rename(source.constData(), QFile::encodeName(to + QLatin1String(companion)).constData()) != 0 &&
            errno != ENOENT) {
            // A journal left in place would be read into the fresh catalog.
            const int kept = errno;
            if (std::remove(source.constData()) != 0 && errno != ENOENT) {
                errno = kept;
                return false;
            }
        }
    }
    return true;
}

// Puts a damaged file set aside back in its place, over whatever a failed
// fresh catalog left there; its journal files go first, so that none of them
// is read into the damaged file.
void putBack(const QString& kept, const QString& path) {
    for (const char* companion : kCompanions) std::remove(QFile::encodeName(path + QLatin1String(companion)).constData());
    if (!moveDamaged(kept, path)) {
        const int error = errno;
        qCWarning(catalogLog).noquote() << "can't put the damaged catalog" << kept << "back as" << path << ":"
                                        << std::strerror(error);
    }
}

}  // namespace

bool Catalog::CatalogError::damaged() const {
    const int primary = resultCode_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void Catalog::probeTables() {
    Hold hold(*this);
    const auto quoted = [](QString name) { return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
    // Run once, not kept among the prepared statements. An index is read
    // through its own first page: a damaged one would fail every later write
    // of its table, and every opening would find the file sound.
    QString script;
    {
        Statement names = prepare(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table','index')"));
        while (names.step()) {
            if (names.text(0) == u"table")
                script += QStringLiteral("SELECT * FROM %1 LIMIT 1;").arg(quoted(names.text(1)));
            else
                script += QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2 LIMIT 1;").arg(quoted(names.text(2)), quoted(names.text(1)));
        }
    }
    if (!script.isEmpty()) exec(script);
}

void Catalog::readSmallTables() {
    exec(QStringLiteral("SELECT * FROM drives; SELECT * FROM ignore_rules;"));
}

Catalog::Opened Catalog::openSettingAsideDamage(const std::optional<QString>& path, Date now) {
    try {
        return {std::make_unique<Catalog>(path), std::nullopt};
    } catch (const CatalogError& e) {
        if (!e.damaged()) throw;
        const QString file = path.value_or(AppStorage::defaultCatalogPath());
        const QString kept = setAsideName(file, now);
        qCWarning(catalogLog).noquote() << "the catalog" << file << "is damaged (" << e.message() << "); kept as" << kept;
        if (!moveDamaged(file, kept)) {
            const int error = errno;
            throw CatalogError(QStringLiteral("can't set the damaged catalogue aside as ") + kept + QStringLiteral(": ") +
                                   QString::fromLocal8Bit(std::strerror(error)),
                               CatalogError::Kind::cannotOpen, e.resultCode());
        }
        try {
            return {std::make_unique<Catalog>(path), kept};
        } catch (...) {
            // With no fresh catalog in its place (no room, say), the damaged one
            // goes back: the next opening sets it aside again and says so, where
            // the empty file left here would be taken for a new catalog.
            putBack(kept, file);
            throw;
        }
    }
}
