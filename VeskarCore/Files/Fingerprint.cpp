#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/WorkContext.h"

#include <xxhash.h>
#if defined(__x86_64__) && __has_include(<xxh_x86dispatch.h>)
// The library's entries that pick the widest vector unit of this processor at
// run time (the plain ones keep to what every x86-64 has).
#include <xxh_x86dispatch.h>
#endif

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Fingerprint {

namespace {

QString text(XXH128_hash_t h) {
    char digits[33];
    std::snprintf(digits, sizeof digits, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return QString::fromLatin1(digits, 32);
}

struct StateFree {
    void operator()(XXH3_state_t* s) const { XXH3_freeState(s); }
};
using StatePtr = std::unique_ptr<XXH3_state_t, StateFree>;

StatePtr newState() {
    StatePtr state(XXH3_createState());
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) throw FingerprintError::noMemory();
    return state;
}

}  // namespace

FingerprintError FingerprintError::wrongLength(int64_t read, int64_t expected) {
    return FingerprintError(Kind::wrongLength, read, expected,
                            "read " + std::to_string(read) + " bytes where " + std::to_string(expected) +
                                " were expected");
}

FingerprintError FingerprintError::noMemory() {
    return FingerprintError(Kind::noMemory, 0, 0, "no memory for a fingerprint");
}

QString of(const void* data, size_t count) { return text(XXH3_128bits(data, count)); }

QString of(const QByteArray& data) { return of(data.constData(), static_cast<size_t>(data.size())); }

QString ofFile(const QString& path, std::optional<int64_t> expecting, int64_t chunk, ReadOnlyFile::Cache cache,
               const WorkContext* work) {
    ReadOnlyFile::Reader reader(path, cache);
    StatePtr state = newState();
    if (chunk < 1) chunk = defaultChunk;
    // A file expected to be smaller than a chunk needs no more than its length
    // and one byte to see its end: many small files make no large buffer each.
    const int64_t wanted = expecting && *expecting >= 0 && *expecting < chunk ? *expecting + 1 : chunk;
    // Aligned for direct device reads too (a superset of the 64 bytes hashing likes).
    ReadOnlyFile::AlignedBuffer buffer(static_cast<size_t>(wanted));
    // Reads keep to whole aligned blocks as long as the chunk did.
    chunk = std::min(chunk, static_cast<int64_t>(buffer.size()));
    int64_t total = 0;
    for (;;) {
        if (work && total > 0) work->throwIfStopped();
        const int64_t n = reader.read(buffer.data(), chunk);
        if (n == 0) break;
        XXH3_128bits_update(state.get(), buffer.data(), static_cast<size_t>(n));
        total += n;
    }
    if (expecting && total != *expecting) throw FingerprintError::wrongLength(total, *expecting);
    return text(XXH3_128bits_digest(state.get()));
}

struct Stream::State {
    StatePtr xxh;
};

Stream::Stream() : state_(new State{newState()}) {}

Stream::~Stream() { delete state_; }

void Stream::update(const void* data, size_t count) { XXH3_128bits_update(state_->xxh.get(), data, count); }

QString Stream::finish() const { return text(XXH3_128bits_digest(state_->xxh.get())); }

}  // namespace Fingerprint
