#include "VeskarCore/Checks/CopyOnDisk.h"

#include "Common/Log.h"
#include "VeskarCore/Checks/ChecksLog.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"

#include <cmath>
#include <exception>

namespace CopyOnDisk {

namespace {

// Born at another instant than the record says: another file put in its
// place, whatever its size and times. Dates come back from the catalog as
// floating-point seconds, whose last bit a round trip may move.
bool bornElsewhen(const FileRecord& copy, int64_t birthNs) {
    return copy.born && birthNs != 0 &&
           std::fabs(copy.born->secondsSince(Date::fromUnix(static_cast<double>(birthNs) / 1e9))) >= 1e-6;
}

}  // namespace

bool asCatalogued(const QString& mount, const FileRecord& copy) {
    const auto info = ReadOnlyFile::info(mount + u'/' + copy.path);
    return info && info->kind == ReadOnlyFile::Info::Kind::file && info->size == copy.size &&
           info->mtimeNs == copy.mtimeNs && (!copy.ctimeNs || !info->ctimeNs || *copy.ctimeNs == info->ctimeNs) &&
           !bornElsewhen(copy, info->birthNs);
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
