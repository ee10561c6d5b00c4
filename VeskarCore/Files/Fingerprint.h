#pragma once
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

class WorkContext;

// Fingerprints: the XXH3 128-bit hash (seed 0, default secret) of a file's bytes,
// written as 32 lower-case hex digits, the high 64 bits first. This is the same
// text `xxh128sum` prints. Every copy is proven by comparing these texts.
namespace Fingerprint {

// The chunk every caller reads files in: 4 MiB.
inline constexpr int64_t defaultChunk = 4 * 1024 * 1024;

class FingerprintError : public std::exception {
public:
    enum class Kind { wrongLength, noMemory };

    // The file gave `read` bytes where `expected` were expected.
    static FingerprintError wrongLength(int64_t read, int64_t expected);
    static FingerprintError noMemory();

    Kind kind() const { return kind_; }
    int64_t bytesRead() const { return read_; }
    int64_t bytesExpected() const { return expected_; }
    QString description() const { return QString::fromStdString(text_); }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    FingerprintError(Kind k, int64_t read, int64_t expected, std::string text)
        : kind_(k), read_(read), expected_(expected), text_(std::move(text)) {}
    Kind kind_;
    int64_t read_ = 0;
    int64_t expected_ = 0;
    std::string text_;
};

// The fingerprint of bytes in memory; an empty block has its own fingerprint.
QString of(const void* data, size_t count);
QString of(const QByteArray& data);

// The fingerprint of a file's whole content, read through ReadOnlyFile::Reader in
// pieces of `chunk` bytes into one aligned buffer. With `expecting`, a file whose
// length differs throws FingerprintError::wrongLength (bytes read, expected).
// The reader's errors (ReadOnlyFile::ReadError) pass through unchanged.
// `cache` chooses how the reader treats the page cache; the copy engine's
// read-back passes ReadOnlyFile::Cache::fromDevice. With `work`, a stop asked
// of it ends the read between two chunks with WorkContext::Stopped.
QString ofFile(const QString& path, std::optional<int64_t> expecting, int64_t chunk = defaultChunk,
               ReadOnlyFile::Cache cache = ReadOnlyFile::Cache::dropBehind, const WorkContext* work = nullptr);

// An incremental fingerprint. finish() may be called at any time; more bytes may
// be added afterwards.
class Stream {
public:
    Stream();  // throws FingerprintError::noMemory
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void update(const void* data, size_t count);
    QString finish() const;

private:
    struct State;
    State* state_;
};

}  // namespace Fingerprint
