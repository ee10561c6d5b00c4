#include "VeskarCore/Checks/CopyOnDisk.h"

#include "Common/Log.h"
#include "VeskarCore/Checks/ChecksLog.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"

#include <exception>

namespace CopyOnDisk {

bool asCatalogued(const QString& mount, const FileRecord& copy) {
    const auto info = ReadOnlyFile::info(mount + u'/' + copy.path);
    return info && info->kind == ReadOnlyFile::Info::Kind::file && info->size == copy.size &&
           info->mtimeNs == copy.mtimeNs && (!copy.ctimeNs || !info->ctimeNs || *copy.ctimeNs == info->ctimeNs);
}

bool holds(const QString& mount, const QString& path, int64_t size, const QString& fingerprint,
           const WorkContext* work) {
    const QString file = mount + u'/' + path;
    const auto before = ReadOnlyFile::info(file);
    if (!before || before->kind != ReadOnlyFile::Info::Kind::file || before->size != size) return false;
    QString read;
    try {
        read = Fingerprint::ofFile(file, size, Fingerprint::defaultChunk, ReadOnlyFile::Cache::dropBehind, work);
    } catch (const WorkContext::Stopped&) {
        throw;
    } catch (const std::exception&) {
        Log::passedOver(checksLog(), QStringLiteral("reading ") + file + QStringLiteral(" to compare its bytes"));
        return false;
    }
    const auto after = ReadOnlyFile::info(file);
    return after && *after == *before && read == fingerprint;
}

}  // namespace CopyOnDisk
