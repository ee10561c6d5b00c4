#include "VeskarCore/Checks/Check1Settle.h"

#include "Common/Log.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Checks/ChecksLog.h"
#include "VeskarCore/Checks/Check1Index.h"
#include "VeskarCore/Checks/CopyOnDisk.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <semaphore>
#include <thread>

namespace Check1 {

namespace {

constexpr int64_t nearlySameTime = 2'000'000'000;  // ns: less than this apart counts as the same time

struct Listed {
    QString uuid;
    bool onlyFingerprinted = false;  // a target known not to be plugged in
    std::optional<QString> mount;    // where it is plugged in, when that is known
};

// A row of a plugged-in drive whose fingerprint is the card file's proves the
// copy only while its file is still as catalogued. One changed since proves
// nothing, and the file's other likely copies are still to be read: else the
// card would wait on fingerprints that no settling ever reads.
bool stillProves(const FileRecord& row, const std::optional<QString>& mount) {
    return !mount || CopyOnDisk::asCatalogued(*mount, row);
}

QStringList listing(Catalog& catalog, const QString& card, const std::vector<Listed>& targets) {
    std::vector<Index> indexes;
    indexes.reserve(targets.size());
    for (const Listed& t : targets) indexes.push_back(Index::build(catalog.files(t.uuid)));

    QStringList paths;
    for (const FileRecord& row : catalog.files(card)) {
        if (!row.counts) continue;
        bool any = false, sameHash = false, someOpen = false;
        for (size_t i = 0; i < targets.size(); ++i) {
            for (const FileRecord* candidate : indexes[i].lookAlikes(row)) {
                if (targets[i].onlyFingerprinted && !candidate->hash) continue;
                any = true;
                if (!candidate->hash)
                    someOpen = true;
                else if (row.hash && *candidate->hash == *row.hash && stillProves(*candidate, targets[i].mount))
                    sameHash = true;
            }
        }
        if (any && (!row.hash || (!sameHash && someOpen))) paths << row.path;
    }
    return paths;
}

bool likelyCopy(const FileRecord& copy, const FileRecord& original) {
    if (copy.hash) return false;
    if (Index::lowerName(copy.name()) == Index::lowerName(original.name())) return true;
    const int64_t apart = copy.mtimeNs > original.mtimeNs ? copy.mtimeNs - original.mtimeNs
                                                          : original.mtimeNs - copy.mtimeNs;
    return apart < nearlySameTime;
}

// The most likely copy, fingerprinted on a thread of its own while the card
// file is read on the caller's. It never writes the catalog: settling stores
// its fingerprint when it reaches that copy, and drops it otherwise. The reads
// follow the work's settings (its read log counts them), and a stop asked of
// the work ends the read between chunks with no fingerprint.
class EarlyRead {
public:
    EarlyRead(FileRecord row, const QString& mount, const WorkContext& work) : record(std::move(row)) {
        worker_ = std::jthread([this, file = mount + u'/' + record.path, work] {
            WorkContext::Binding binding(work);
            read(file, work);
            done.release();
        });
    }
    ~EarlyRead() = default;  // the worker is joined
    EarlyRead(const EarlyRead&) = delete;
    EarlyRead& operator=(const EarlyRead&) = delete;

    // Waits until the read has finished; its fingerprint, when it got one.
    std::optional<QString> result() {
        if (!finished_) {
            done.acquire();
            finished_ = true;
        }
        return hash;
    }
    // The change time of the file read, once result() has been called.
    std::optional<int64_t> changeTime() const { return ctimeNs; }

    const FileRecord record;

private:
    void read(const QString& file, const WorkContext& work) {
        const std::optional<ReadOnlyFile::Info> before = ReadOnlyFile::info(file);
        if (!before || before->size != record.size || before->mtimeNs != record.mtimeNs) return;
        if (before->ctimeNs != 0) ctimeNs = before->ctimeNs;
        if (record.ctimeNs && ctimeNs && record.ctimeNs != ctimeNs) return;  // changed since it was catalogued
        try {
            const QString fingerprint = Fingerprint::ofFile(file, before->size, Fingerprint::defaultChunk,
                                                            ReadOnlyFile::Cache::dropBehind, &work);
            if (ReadOnlyFile::info(file) == before) hash = fingerprint;
        } catch (const WorkContext::Stopped&) {
            // Stopped mid-file: no fingerprint; settling itself ends as stopped.
        } catch (const std::exception&) {
            Log::passedOver(checksLog(), QStringLiteral("fingerprinting the likely copy ") + file);
        }
    }

    std::binary_semaphore done{0};
    // Written by the worker before `done`, read only after it.
    std::optional<QString> hash;
    std::optional<int64_t> ctimeNs;
    bool finished_ = false;
    std::jthread worker_;  // last: joined before the fields it uses go away
};

// A stop asked of `work` during the read passes on as WorkContext::Stopped.
std::optional<QString> fingerprintWith(DriveScanner& scanner, const FileRecord& row, const QString& mount,
                                       const WorkContext& work) {
    try {
        return scanner.fingerprint(row, mount, &work);
    } catch (const WorkContext::Stopped&) {
        throw;
    } catch (const std::exception&) {
        Log::passedOver(checksLog(), QStringLiteral("fingerprinting ") + row.path + QStringLiteral(" on ") + mount);
        return std::nullopt;
    }
}

struct Kept {
    QString mount;
    std::vector<FileRecord> rows;
};

}  // namespace

QStringList toSettle(Catalog& catalog, const QString& card, const std::vector<Target>& targets) {
    std::vector<Listed> listed;
    for (const Target& t : targets) listed.push_back({t.uuid, !t.mount.has_value(), t.mount});
    return listing(catalog, card, listed);
}

QStringList toSettle(Catalog& catalog, const QString& card, const QStringList& targets) {
    std::vector<Listed> listed;
    for (const QString& uuid : targets) listed.push_back({uuid, false, std::nullopt});
    return listing(catalog, card, listed);
}

QStringList toSettle(Catalog& catalog, const QString& card, const QString& target) {
    return toSettle(catalog, card, QStringList{target});
}

SettleOutcome settleOutcome(const QString& path, Catalog& catalog, const QString& card,
                            const std::optional<QString>& cardMount, const std::vector<Target>& targets,
                            DriveScanner& scanner, const WorkContext& work) {
    const WorkContext::Binding bound(work);
    std::optional<FileRecord> found;
    try {
        found = catalog.file(card, path);
    } catch (const std::exception&) {
        Log::passedOver(checksLog(), QStringLiteral("reading the card's record of ") + path);
        return SettleOutcome::settled;
    }
    if (!found) return SettleOutcome::settled;
    FileRecord original = std::move(*found);

    std::vector<Kept> kept;
    for (const Target& t : targets) {
        if (!t.mount) continue;
        Kept k{*t.mount, {}};
        try {
            k.rows = catalog.files(t.uuid, original.size);
        } catch (const std::exception&) {
            Log::passedOver(checksLog(), QStringLiteral("looking for copies of ") + path + QStringLiteral(" on ") + t.uuid);
        }
        kept.push_back(std::move(k));
    }

    // Declared after what it reads, so that every return waits for it.
    std::unique_ptr<EarlyRead> early;
    if (!original.hash) {
        if (!cardMount) return SettleOutcome::settled;
        for (const Kept& k : kept) {
            const auto first = std::find_if(k.rows.begin(), k.rows.end(),
                                            [&](const FileRecord& r) { return likelyCopy(r, original); });
            if (first != k.rows.end()) {
                early = std::make_unique<EarlyRead>(*first, k.mount, work);
                break;
            }
        }
        original.hash = fingerprintWith(scanner, original, *cardMount, work);
        if (!original.hash) return SettleOutcome::cardUnreadable;
    }

    for (const Kept& k : kept) {
        for (const FileRecord& r : k.rows) {
            if (r.hash == original.hash && stillProves(r, k.mount)) return SettleOutcome::settled;
        }
    }

    bool copyUnreadable = false;
    for (const Kept& k : kept) {
        for (const FileRecord& copy : k.rows) {
            if (!likelyCopy(copy, original)) continue;
            std::optional<QString> learnt;
            if (early && early->record.drive == copy.drive && early->record.path == copy.path) {
                learnt = early->result();
                const std::optional<int64_t> readChange = early->changeTime();
                early.reset();
                // A copy whose read a stop ended is not unreadable: the settling stops.
                if (!learnt) work.throwIfStopped();
                if (learnt) {
                    // A rescan may have replaced the row while the copy was read:
                    // only a row that still describes the bytes read takes them.
                    try {
                        if (!catalog.setHashIfUnchanged(copy.drive, copy.path,
                                                        {copy.size, copy.mtimeNs, readChange}, *learnt,
                                                        Date::now()))
                            learnt.reset();
                    } catch (const std::exception&) {
                        Log::passedOver(checksLog(), QStringLiteral("storing the fingerprint of ") + copy.path);
                        learnt.reset();
                    }
                }
            } else {
                learnt = fingerprintWith(scanner, copy, k.mount, work);
            }
            if (!learnt) {
                copyUnreadable = true;
                continue;
            }
            if (learnt == original.hash) return SettleOutcome::settled;
        }
    }
    return copyUnreadable ? SettleOutcome::copyUnreadable : SettleOutcome::settled;
}

bool settle(const QString& path, Catalog& catalog, const QString& card, const std::optional<QString>& cardMount,
            const std::vector<Target>& targets, DriveScanner& scanner) {
    return settleOutcome(path, catalog, card, cardMount, targets, scanner) != SettleOutcome::cardUnreadable;
}

bool settle(const QString& path, Catalog& catalog, const QString& card, const std::optional<QString>& cardMount,
            const QString& target, const std::optional<QString>& targetMount, DriveScanner& scanner) {
    return settle(path, catalog, card, cardMount, std::vector<Target>{Target{target, targetMount}}, scanner);
}

}  // namespace Check1
