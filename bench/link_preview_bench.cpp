// Link previews, each against a yardstick over the same bytes in the same run:
// - reading a 256,000-byte head (PageHead) against only decoding its bytes
//   (QString::fromUtf8) and finding "</head>" once (goal: at most 10 times);
// - reading a head of the same size whose tags are crowded with distinct
//   attributes (about 500 to a tag, 36,000 in all) against the same yardstick
//   (goal: at most 10 times, as a plain head);
// - a preview fetch of a page on a loopback server against a bare libcurl
//   GET of it (goal: at most 1.5 times). The server gives its canned answer
//   at once, so the time is the clients' own.
// Release build; prints the times and the ratios.
#include "WendleSync/LinkPreview/PageHead.h"
#include "WendleSync/LinkPreview/PreviewFetch.h"

#include "BestTime.h"
#include "PreviewServers.h"

#include <curl/curl.h>

#include <cstdio>
#include <string>

using namespace wendle::LinkPreview;

namespace {

volatile std::size_t sink = 0;

// A head as sites write them: many metas, links, styles and scripts (whose
// text holds "<" and quotes), with the preview's tags at its end.
QByteArray benchHead(qsizetype bytes) {
    QByteArray head = "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">";
    for (int n = 0; head.size() < bytes - 600; ++n) {
        head += "<meta name=\"app-setting-" + QByteArray::number(n) + "\" content=\"value " + QByteArray::number(n) +
                " &amp; more\">\n<link rel=\"preload\" href=\"/static/chunk-" + QByteArray::number(n) +
                ".js\" as=\"script\">\n<script>if (a < b && c > d) { s = \"<div class='x'>\" + n; }</script>\n"
                "<style>.card-" + QByteArray::number(n) + " > p { margin: 0 }</style>\n";
    }
    head += "<title>The Barn at Dawn</title><meta property=\"og:title\" content=\"The Barn &amp; the Light\">"
            "<meta property=\"og:description\" content=\"A location for the spring shoot\">"
            "<meta property=\"og:image\" content=\"/pictures/barn.jpg\">";
    head += QByteArray(bytes - 7 - head.size(), ' ');
    head += "</head>";
    return head;
}

// A hostile head: `meta` tags each nearly as long as a tag may be, every one
// crowded with distinct attribute names, the preview's tags among them at its end.
QByteArray crowdedHead(qsizetype bytes) {
    const auto crowd = [](int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i) out += " x" + QByteArray::number(i, 36) + "=''";
        return out;
    };
    const QByteArray tag = "<meta" + crowd(500) + " name=filler content=x>\n";
    const QByteArray end = "<title>The Barn at Dawn</title><meta" + crowd(500) +
                           " property=\"og:title\" content=\"The Barn &amp; the Light\">"
                           "<meta property=\"og:image\" content=\"/pictures/barn.jpg\"></head>";
    QByteArray head = "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">";
    while (head.size() + tag.size() + end.size() <= bytes) head += tag;
    head += QByteArray(bytes - end.size() - head.size(), ' ');
    head += end;
    return head;
}

// PageHead reading `head` against only decoding its bytes and finding "</head>" once.
void benchReading(const char* what, const QByteArray& head, int rounds) {
    const QUrl page(QStringLiteral("https://example.com/locations/barn"));
    const double read = best(rounds, [&] {
        for (int i = 0; i < 10; ++i)
            sink = sink + std::size_t(PageHead::read(QByteArrayView(head), page).title->size());
    });
    const double plain = best(rounds, [&] {
        for (int i = 0; i < 10; ++i)
            sink = sink + std::size_t(QString::fromUtf8(head).indexOf(QLatin1String("</head>")));
    });
    std::printf("%s head of %lld bytes: PageHead %.3f ms; decode and find %.3f ms; ratio %.2f (goal <= 10)\n",
                what, static_cast<long long>(head.size()), read * 1e2, plain * 1e2, read / plain);
}

void benchHeads() {
    benchReading("plain", benchHead(PreviewFetch::kPageLimit), 30);
    benchReading("crowded", crowdedHead(PreviewFetch::kPageLimit), 10);
}

size_t benchDiscard(char*, size_t size, size_t count, void*) { return size * count; }

// `headBytes` of head and `bodyBytes` of body: the fetch reads the head only,
// the bare GET all of it.
void benchFetch(qsizetype headBytes, std::size_t bodyBytes) {
    const std::string page =
        benchHead(headBytes).toStdString() + "<body>" + std::string(bodyBytes, 'b') + "</body></html>";
    std::string pageWithoutPicture = page;
    pageWithoutPicture.replace(pageWithoutPicture.find("/pictures/barn.jpg"), 18, "");
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                              std::to_string(pageWithoutPicture.size()) + "\r\nConnection: close\r\n\r\n" +
                              pageWithoutPicture;
    const previewServers::CannedServer server("127.0.0.1", reply);
    const int port = server.port();

    PreviewConfig config;
    config.resolver = [](const QString&) {
        return PublicAddress::Addresses(std::vector{QByteArray("\x5d\xb8\xd8\x22", 4)});
    };
    config.mayConnect = [](QByteArrayView address) { return address == QByteArrayView("\x7f\x00\x00\x01", 4); };
    config.connectTo.insert(QStringLiteral("barn.example:80"), QStringLiteral("127.0.0.1:%1").arg(port));
    const PreviewFetch fetcher(config);
    const std::atomic<bool> stop{false};
    const QUrl address(QStringLiteral("http://barn.example/barn"));
    const std::string direct = "http://127.0.0.1:" + std::to_string(port) + "/barn";

    constexpr int kFetches = 100;
    const double fetched = best(5, [&] {
        for (int i = 0; i < kFetches; ++i) sink = sink + std::size_t(fetcher.fetch(address, stop).kind);
    });
    const double bare = best(5, [&] {
        for (int i = 0; i < kFetches; ++i) {
            CURL* curl = curl_easy_init();
            curl_easy_setopt(curl, CURLOPT_URL, direct.c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &benchDiscard);
            curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
            sink = sink + std::size_t(curl_easy_perform(curl));
            curl_easy_cleanup(curl);
        }
    });
    std::printf("fetch of a loopback page, %lld bytes of head and %zu of body: preview %.3f ms; bare GET %.3f ms; "
                "ratio %.2f (goal <= 1.5)\n",
                static_cast<long long>(headBytes), bodyBytes, fetched * 1e3 / kFetches, bare * 1e3 / kFetches,
                fetched / bare);
}

}  // namespace

int main() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchHeads();
    benchFetch(30000, 300000);  // a page as sites serve them
    benchFetch(40000, 20000);   // nearly all head: the fetch reads almost what the GET reads
    return 0;
}
