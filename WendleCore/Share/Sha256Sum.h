#pragma once
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace wendle {

// SHA-256 of bytes given in parts, on OpenSSL (which uses the processor's SHA
// instructions where it has them): a file hashed piece by piece is never held
// whole. Used by one thread at a time.
class Sha256Sum {
public:
    Sha256Sum();
    ~Sha256Sum();
    Sha256Sum(const Sha256Sum&) = delete;
    Sha256Sum& operator=(const Sha256Sum&) = delete;

    void add(QByteArrayView bytes);
    // The sum of everything added, as 64 lower-case hexadecimal digits; the
    // sum is spent then.
    QString hex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace wendle
