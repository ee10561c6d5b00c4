#pragma once
#include "WendleSync/LinkPreview/PreviewConfig.h"

#include <QByteArray>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <memory>

namespace wendle::LinkPreview {

// One preview fetch's requests on one libcurl handle: plain GETs, redirects
// not followed (the fetch follows them itself, judging each), every socket
// vetted by its address as libcurl opens it, so a name that resolves one way
// for the checks and another way for the connection reaches nothing private.
// No proxy (none from the environment either), no cookies, no authentication,
// http and https only. Blocks its caller; not for the GUI thread.
class PreviewTransfer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kConnectMs = 10000;   // connecting, and the longest idle wait
    static constexpr int kTransferMs = 20000;  // one request, from start to last byte

    struct Reply {
        enum class Kind {
            answered,  // an HTTP answer came (any status)
            refused,   // a connection would have gone to an address that is not public
            unusable,  // no preview will come from there: a certificate not trusted, a malformed address
            failed,    // no answer: no connection, a time-out, a broken transfer
            stopped,   // the caller's stop, or the fetch's deadline passed
        };
        Kind kind = Kind::failed;
        int status = 0;
        QByteArray mediaType;  // lower case, without parameters; empty when none was sent
        QByteArray location;   // a redirect's Location, as sent
        QByteArray bytes;      // decoded; for a picture, empty when too large
        bool tooLarge = false; // whole-file load: declared or reached the limit
    };

    PreviewTransfer(const PreviewConfig& config, const std::atomic<bool>& stop, Clock::time_point deadline);
    ~PreviewTransfer();
    PreviewTransfer(const PreviewTransfer&) = delete;
    PreviewTransfer& operator=(const PreviewTransfer&) = delete;

    // `untilHeadEnd`: a page, read up to and with its first "</head>" (lower
    // case, byte for byte) and at most `limit` bytes, a cut page still given;
    // should the answer be a picture (an "image/" media type), it is read as a
    // whole file of `pictureLimit` instead, not cut into a broken one.
    // Otherwise a whole file, refused when it declares more than `limit` bytes,
    // dropped when it reaches `limit`, and failed when the transfer breaks off
    // before its end (a page cut that way still gives what was read).
    Reply load(const QUrl& address, qsizetype limit, bool untilHeadEnd, qsizetype pictureLimit = 0);
    const std::atomic<bool>& stop() const;
    Clock::time_point deadline() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wendle::LinkPreview
