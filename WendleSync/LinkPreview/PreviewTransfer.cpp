/*
 * Runs blocking GETs one after another on a single reused libcurl handle and turns what happened
 * into a Reply. Each load clears the per-request state, sets the handle's options afresh and
 * performs the request. Meanwhile libcurl calls back to vet each new socket, read header lines,
 * gather the body and poll for a stop or the deadline. A callback that ends a transfer early
 * leaves a flag saying why, and load weighs those flags with libcurl's result code to choose the
 * reply's kind.
 */
#include "WendleSync/LinkPreview/PreviewTransfer.h"

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace wendle::LinkPreview {

namespace {

constexpr const char* kPreviewUserAgent = "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0";
// Seven bytes: the view's size leaves out the literal's terminating null. The step back of 6 in
// onData depends on this length.
constexpr QByteArrayView kPreviewHeadEnd = "</head>";

// The first "</head>" (lower case, byte for byte) from `from` on; -1 if none.
qsizetype previewHeadEndFrom(const QByteArray& bytes, qsizetype from) {
    const char* base = bytes.constData();
    const qsizetype n = bytes.size();
    while (from < n) {
        const void* hit = std::memchr(base + from, '<', size_t(n - from));
        if (!hit) return -1;
        const qsizetype at = static_cast<const char*>(hit) - base;
        const auto length = kPreviewHeadEnd.size();
        // The length is tested first so that memcmp stays inside the buffer. A tag cut off by the
        // buffer's end is not a hit yet; onData finds it once the next piece has arrived.
        if (n - at >= length && std::memcmp(base + at, kPreviewHeadEnd.data(), size_t(length)) == 0) return at;
        from = at + 1;
    }
    return -1;
}

// Fetches may start on several threads at once; call_once lets one of them initialise libcurl
// while the others wait for it to finish.
void previewCurlStartOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Holds references to the caller's config and stop flag, so both must outlive it. The callbacks
// receive its address as their user pointer.
struct PreviewTransfer::Impl {
    const PreviewConfig& config;
    const std::atomic<bool>& stop;
    Clock::time_point deadline;
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* connectTo = nullptr;

    // The request under way.
    qsizetype limit = 0;
    // onHeader clears this in mid-request when a page load turns out to be a picture, so load's
    // last test then treats a broken transfer as a failed whole file.
    bool untilHeadEnd = false;
    qsizetype pictureLimit = 0;
    Reply reply;
    bool refusedAddress = false;
    bool wholeRead = false;  // the write callback ended the transfer on purpose
    bool interrupted = false;

    Impl(const PreviewConfig& c, const std::atomic<bool>& s, Clock::time_point d) : config(c), stop(s), deadline(d) {
        previewCurlStartOnce();
        curl = curl_easy_init();
        headers = curl_slist_append(headers, "Accept-Language: en");
        // Builds libcurl's "host:port:target:port" form: key "a:80" with value "b:8080" gives
        // "a:80:b:8080". The list copies each string, so the temporary may go.
        for (auto it = config.connectTo.cbegin(); it != config.connectTo.cend(); ++it)
            connectTo = curl_slist_append(connectTo, (it.key() + u':' + it.value()).toUtf8().constData());
    }
    // The handle goes first because it refers to both lists without owning them.
    ~Impl() {
        if (curl) curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
        curl_slist_free_all(connectTo);
    }

    bool mayConnect(QByteArrayView address) const {
        return config.mayConnect ? config.mayConnect(address) : PublicAddress::isPublicAddress(address);
    }
    bool pastDeadline() const { return Clock::now() >= deadline; }
    long statusNow() const {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    // Called with the resolved address just before a connection is opened. An address of another
    // family leaves `bytes` empty and is refused. One refusal marks the whole request as refused,
    // even if libcurl goes on to try another address of the host.
    static curl_socket_t openSocket(void* user, curlsocktype, curl_sockaddr* address) {
        auto& self = *static_cast<Impl*>(user);
        QByteArray bytes;
        if (address->family == AF_INET && address->addrlen >= sizeof(sockaddr_in)) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
            bytes = QByteArray(reinterpret_cast<const char*>(&in->sin_addr), 4);
        } else if (address->family == AF_INET6 && address->addrlen >= sizeof(sockaddr_in6)) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address->addr);
            bytes = QByteArray(reinterpret_cast<const char*>(&in6->sin6_addr), 16);
        }
        if (bytes.isEmpty() || !self.mayConnect(bytes)) {
            self.refusedAddress = true;
            return CURL_SOCKET_BAD;
        }
        return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Impl*>(user);
        const size_t length = size * count;
        const QByteArrayView line(data, qsizetype(length));
        // A status line begins a new block of headers, so a Location from an earlier block, such
        // as an interim answer, is dropped.
        if (line.startsWith("HTTP/")) {
            self.reply.location.clear();
        } else if (line.size() > 9 && QByteArrayView(line.first(9)).compare("location:", Qt::CaseInsensitive) == 0) {
            self.reply.location = line.sliced(9).trimmed().toByteArray();
        } else if (line.trimmed().isEmpty()) {
            // A blank line ends the headers, so the answer can be judged here before its body is
            // gathered.
            const long status = self.statusNow();
            if (self.untilHeadEnd && self.pictureLimit > 0 && status >= 200 && status <= 299 &&
                self.mediaTypeNow().startsWith("image/")) {
                // From here the answer is a whole file under the larger limit. With PreviewFetch's
                // limits, a picture of 300,000 bytes would have been cut at 256,000 but now fits
                // under 8,000,000.
                self.untilHeadEnd = false;
                self.limit = self.pictureLimit;
            }
            if (self.untilHeadEnd) return length;
            // A whole file that says it is too large is refused before its first byte.
            curl_off_t declared = -1;
            // Stays -1 when the length is not known, which passes the test below; onData then
            // enforces the limit as bytes arrive.
            curl_easy_getinfo(self.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
            if (status >= 200 && status <= 299 && declared > self.limit) {
                self.reply.tooLarge = true;
                self.wholeRead = true;
                // Taking fewer bytes than offered makes libcurl end with CURLE_WRITE_ERROR;
                // `wholeRead` tells load that this was intended.
                return 0;
            }
        }
        return length;
    }

    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Impl*>(user);
        const size_t length = size * count;
        const long status = self.statusNow();
        if (status < 200 || status > 299) {
            self.wholeRead = true;  // a redirect's or an error's body is of no use
            // Any count other than `length` stops the transfer. For an empty piece 0 would mean
            // success, so 1 is returned instead.
            return length == 0 ? 1 : 0;
        }
        QByteArray& bytes = self.reply.bytes;
        const qsizetype before = bytes.size();
        if (before == 0) bytes.reserve(std::min<qsizetype>(self.limit, 64 * 1024));
        // Keeps the buffer within the limit: with 250,000 bytes held, a limit of 256,000 and a
        // piece of 16,384, only 6,000 are taken.
        const qsizetype take = std::min<qsizetype>(qsizetype(length), self.limit - before);
        bytes.append(data, take);
        if (self.untilHeadEnd) {
            // A tag split between pieces has at most 6 of its 7 bytes in the earlier one. If 100
            // bytes end in "</he", the search restarts at 94, finds the tag at 96 and the buffer
            // is cut to 103.
            const qsizetype end = previewHeadEndFrom(bytes, std::max<qsizetype>(0, before - 6));
            if (end >= 0) bytes.truncate(end + kPreviewHeadEnd.size());
            if (end >= 0 || bytes.size() >= self.limit) {
                self.wholeRead = true;
                return length == 0 ? 1 : 0;
            }
        } else if (bytes.size() >= self.limit) {
            self.reply.tooLarge = true;
            self.wholeRead = true;
            return length == 0 ? 1 : 0;
        }
        return length;
    }

    // libcurl calls this regularly even while no data moves, so a silent server cannot hide a stop
    // or the deadline. A nonzero return aborts the transfer.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& self = *static_cast<Impl*>(user);
        if (self.stop.load() || self.pastDeadline()) {
            self.interrupted = true;
            return 1;
        }
        return 0;
    }

    void setUp(const QUrl& address) {
        // Puts every option back to its default, so all of them must be set again below. Live
        // connections survive the reset; a reused one was vetted by openSocket when it was opened.
        curl_easy_reset(curl);
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // At least 1, because libcurl takes a timeout of 0 as none. With 25,000 ms left the
        // request gets 20,000; with 3,000 left it gets 3,000, which also caps the connect time.
        const long transferMs = long(std::clamp<long long>(remaining, 1, kTransferMs));
        curl_easy_setopt(curl, CURLOPT_URL, address.toString(QUrl::FullyEncoded).toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        // Through a proxy, openSocket would be judging the proxy's address instead of the host's.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(curl, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
        curl_easy_setopt(curl, CURLOPT_USERAGENT, kPreviewUserAgent);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(kConnectMs, transferMs));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Together with the line above: less than 1 byte a second for 10 seconds ends the request
        // as timed out.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(kConnectMs / 1000));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, transferMs);
        if (connectTo) curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &Impl::openSocket);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::onData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        // Progress calls are off by default; without this onProgress would not run and a stop
        // would go unnoticed during a transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    // "Text/HTML; charset=UTF-8" becomes "text/html", so callers can compare in lower case. Empty
    // when no type was sent.
    QByteArray mediaTypeNow() const {
        char* type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
        if (!type) return {};
        QByteArray text(type);
        const qsizetype semicolon = text.indexOf(';');
        if (semicolon >= 0) text.truncate(semicolon);
        return text.trimmed().toLower();
    }

    Reply load(const QUrl& address, qsizetype byteLimit, bool headOnly, qsizetype wholePictureLimit) {
        reply = Reply();
        limit = byteLimit;
        untilHeadEnd = headOnly;
        pictureLimit = wholePictureLimit;
        refusedAddress = wholeRead = interrupted = false;
        if (!curl) return reply;
        // Checked before setUp, whose 1 ms minimum would otherwise still start a request after the
        // deadline.
        if (stop.load() || pastDeadline()) {
            reply.kind = Reply::Kind::stopped;
            return reply;
        }
        setUp(address);
        const CURLcode code = curl_easy_perform(curl);
        reply.status = int(statusNow());
        reply.mediaType = mediaTypeNow();
        if (reply.tooLarge) reply.bytes.clear();
        // The order matters. A refused socket also surfaces as a connection error, so the flag is
        // tested before the code. A raised stop overrides even a finished transfer, whereas a
        // transfer that completed just past the deadline still counts as answered.
        if (refusedAddress) reply.kind = Reply::Kind::refused;
        else if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_URL_MALFORMAT ||
                 code == CURLE_UNSUPPORTED_PROTOCOL)
            reply.kind = Reply::Kind::unusable;
        else if (interrupted || stop.load() || (code != CURLE_OK && pastDeadline())) reply.kind = Reply::Kind::stopped;
        else if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && wholeRead)) reply.kind = Reply::Kind::answered;
        // A page broken part-way still gives what it read of its head; a whole
        // file (a picture) cut short would be stored broken, so it gives nothing.
        else if (untilHeadEnd && reply.status >= 200 && reply.status <= 299 && !reply.bytes.isEmpty())
            reply.kind = Reply::Kind::answered;
        else reply.kind = Reply::Kind::failed;
        return reply;
    }
};

PreviewTransfer::PreviewTransfer(const PreviewConfig& config, const std::atomic<bool>& stop,
                                 Clock::time_point deadline)
    : impl_(std::make_unique<Impl>(config, stop, deadline)) {}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
PreviewTransfer::~PreviewTransfer() = default;

PreviewTransfer::Reply PreviewTransfer::load(const QUrl& address, qsizetype limit, bool untilHeadEnd,
                                             qsizetype pictureLimit) {
    return impl_->load(address, limit, untilHeadEnd, pictureLimit);
}

// The caller's own flag, not a snapshot, so PreviewFetch can poll it while a host look-up is
// pending.
const std::atomic<bool>& PreviewTransfer::stop() const { return impl_->stop; }
PreviewTransfer::Clock::time_point PreviewTransfer::deadline() const { return impl_->deadline; }

}  // namespace wendle::LinkPreview
