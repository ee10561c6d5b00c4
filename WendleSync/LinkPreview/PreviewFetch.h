#pragma once
#include "WendleSync/LinkPreview/Found.h"
#include "WendleSync/LinkPreview/PreviewConfig.h"

#include <QUrl>
#include <atomic>

namespace wendle::LinkPreview {

class PreviewTransfer;

// Fetches a link's preview from the public web: the page's head (or the
// picture itself when the address serves one), read by `PageHead`, and the
// preview picture. Every address (the page's, each redirect's, the
// picture's) passes `PublicAddress` before its request and every connection
// is vetted as it is opened. Limits: 10 s to connect or of silence, 20 s a
// request, the fetch's deadline (25 s) for the whole; a page is read to its
// first "</head>" and at most 256,000 bytes, a picture must stay under
// 8,000,000 bytes; at most 10 redirects.
//
// `fetch` blocks its caller (a worker, never the GUI thread). Several fetches
// may run at once on one value.
class PreviewFetch {
public:
    static constexpr qsizetype kPageLimit = 256000;
    static constexpr qsizetype kPictureLimit = 8000000;
    static constexpr int kMostRedirects = 10;

    struct Outcome {
        enum class Kind {
            found,    // `preview` holds it, never empty
            nothing,  // there is no preview: an address not public, not a page, nothing usable
            failed,   // no answer: a time-out, no connection, a server error, stopped; try later
        };
        Kind kind = Kind::nothing;
        Found preview;
    };

    explicit PreviewFetch(PreviewConfig config = {});
    // `stop`, once raised, ends the fetch at its next moment with `failed`.
    Outcome fetch(const QUrl& address, const std::atomic<bool>& stop) const;

private:
    struct Landed;
    Landed follow(PreviewTransfer& transfer, const QUrl& address, qsizetype limit, bool untilHeadEnd) const;
    PreviewConfig config_;
};

}  // namespace wendle::LinkPreview
