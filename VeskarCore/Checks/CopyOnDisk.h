#pragma once
#include "VeskarCore/Catalog/Records.h"

#include <QString>

class WorkContext;

// Whether a catalogued copy is still on its plugged-in drive as the catalog
// describes it, the one test every check makes before it counts a copy.
namespace CopyOnDisk {

// A regular file at mount + "/" + path of the record's size and modification
// time, and of its change time when the record holds one: bytes changed in
// place with the times put back move the change time, and such a copy is no
// longer the one fingerprinted. Of its birth time too, when the record and the
// file system both hold one: another file put in its place keeping the size
// and times is born later, where no change time tells it (exFAT, older rows).
bool asCatalogued(const QString& mount, const FileRecord& copy);

// A regular file at mount + "/" + path of that size whose bytes, read now,
// have that fingerprint, and that did not change while it was read. A file
// that cannot be read does not hold them. With `work`, a stop asked of it
// ends the read between two chunks with WorkContext::Stopped.
bool holds(const QString& mount, const QString& path, int64_t size, const QString& fingerprint,
           const WorkContext* work = nullptr);

}  // namespace CopyOnDisk
