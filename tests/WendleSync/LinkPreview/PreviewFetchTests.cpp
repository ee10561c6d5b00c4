/*
 * Runs whole preview fetches against small servers on this computer and checks both the outcome
 * and what the servers saw. The fixture's config replaces name lookup, the check on the address
 * connected to, and the place each host name leads to, so invented hosts reach local ports.
 * Outcomes fall into three kinds: found with a record, nothing for a settled refusal, and failed
 * where no proper answer came. Servers that only count connections show that a refused address was
 * never contacted. The last test uses the program's own fetch with none of these replacements.
 */
#include "PreviewServers.h"
#include "WendleSync/LinkPreview/LinkPreview.h"
#include "WendleSync/LinkPreview/PreviewTransfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using wendle::LinkPreview::Found;
using wendle::LinkPreview::PreviewConfig;
using wendle::LinkPreview::PreviewFetch;
using wendle::LinkPreview::PreviewTransfer;
using wendle::LinkPreview::PublicAddress;
using FetchKind = PreviewFetch::Outcome::Kind;

namespace {

// Starts with the PNG signature, followed by filler. It is no complete picture: the tests only
// compare it byte for byte with what the fetch returns.
const std::string kPictureBytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(1000, '\x07');

// The title element and og:title differ on purpose, so a test can tell which one was used. The
// picture argument goes into og:image unchanged and may be relative or absolute.
std::string ogPage(const std::string& picture = "/pic.png") {
    return "<html><head><title>Plain</title>"
           "<meta property=\"og:title\" content=\"Location &amp; Light\">"
           "<meta property=\"og:description\" content=\"A barn at dawn\">"
           "<meta property=\"og:site_name\" content=\"Scouting\">"
           "<meta property=\"og:image\" content=\"" +
           picture + "\"></head><body>never read</body></html>";
}

// The routes of the public stand-in, on 127.0.0.1.
void publicRoutes(httplib::Server& server) {
    // Hands out a cookie, which gives requestsLookLikeABrowsersAndCarryNoCookies something that
    // could wrongly be sent back.
    server.Get("/og", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "session=abc; Path=/");
        res.set_content(ogPage(), "text/html; charset=utf-8");
    });
    server.Get("/pic.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kPictureBytes, "image/png");
    });
    // The same picture under whatever last path segment is asked for, to test how that segment
    // becomes the title.
    server.Get(R"(/named/[^/]*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kPictureBytes, "image/png");
    });
    // Above the page limit of 256,000 bytes, so it shows that pictures are not held to that limit.
    server.Get("/big.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(300000, 'p'), "image/png");
    });
    // Counts down through redirects: /r/2 leads to /r/1, then /r/0, which gives the page. The
    // number in the path is therefore the number of redirects.
    server.Get(R"(/r/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const int left = std::stoi(req.matches[1]);
        if (left == 0) res.set_content(ogPage(), "text/html");
        else res.set_redirect("/r/" + std::to_string(left - 1), 302);
    });
    // The server decodes the query value once before using it as the new location, so callers must
    // percent-encode the target.
    server.Get("/away", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("to"), 302);
    });
    server.Get("/typed", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(ogPage(), req.get_param_value("type"));
    });
    server.Get("/picture-at", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(ogPage(req.get_param_value("to")), "text/html");
    });
    // The body is a good page whatever the code, so the status alone decides the outcome.
    server.Get("/status", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.get_param_value("code"));
        res.set_content(ogPage(), "text/html");
    });
    server.Get("/huge-picture", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(ogPage("/" + req.get_param_value("kind") + ".bin"), "text/html");
    });
    // Its size is announced in Content-Length, so it can be known as too large before the body
    // arrives. Each call writes 65,536 bytes at most and is repeated until the length is reached.
    server.Get("/declared.bin", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(9000000, "image/png", [](size_t, size_t length, httplib::DataSink& sink) {
            const std::string zeros(std::min<size_t>(length, 65536), '\0');
            return sink.write(zeros.data(), zeros.size());
        });
    });
    // Sent in chunks with no length announced, so only counting the bytes as they come can show
    // the size. It ends after 138 chunks, the first point at or beyond 9,000,000 bytes.
    server.Get("/undeclared.bin", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("image/png", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 9000000) {
                sink.done();
                return true;
            }
            const std::string zeros(65536, '\0');
            return sink.write(zeros.data(), zeros.size());
        });
    });
    // Spaces put one tag at byte 250,000 and one at 260,000, on either side of the 256,000-byte
    // page limit.
    server.Get("/long-head", [](const httplib::Request&, httplib::Response& res) {
        std::string page = "<head><meta property=og:title content=Early>";
        page += std::string(250000 - page.size(), ' ');
        page += "<meta property=og:description content=Inside>";
        page += std::string(260000 - page.size(), ' ');
        page += "<meta property=og:site_name content=Beyond>";
        page += std::string(300000 - page.size(), ' ') + "</head>";
        res.set_content(page, "text/html");
    });
    server.Get("/capital-head", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<head><title>T</title></HEAD>after the capitals</head>never", "text/html");
    });
}

// The stand-ins: the public site on 127.0.0.1 (the only address the test
// policy lets a fetch connect to), a private machine on 127.0.0.2 that
// counts connections, and a silent server.
class PreviewFetchTest : public ::testing::Test {
protected:
    previewServers::PageServer site{"127.0.0.1", publicRoutes};
    // Never expected to be reached. It sits on another loopback address so that mayConnect, which
    // compares the address only, can tell it from the public site.
    previewServers::SilentListener inside{"127.0.0.2"};
    previewServers::SilentListener silent{"127.0.0.1"};
    // Passed to each fetch, which fails once it is set.
    std::atomic<bool> stop{false};

    PreviewConfig config(std::chrono::milliseconds deadline = std::chrono::seconds(25)) const {
        PreviewConfig c;
        c.resolver = [](const QString& host) -> PublicAddress::Addresses {
            if (host == QStringLiteral("inside.example")) return std::vector{QByteArray("\xc0\xa8\x01\x14", 4)};
            return std::vector{QByteArray("\x5d\xb8\xd8\x22", 4)};  // a public address, for every other name
        };
        c.mayConnect = [](QByteArrayView address) { return address == QByteArrayView("\x7f\x00\x00\x01", 4); };
        const QString sitePort = QString::number(site.port());
        c.connectTo.insert(QStringLiteral("site.example:80"), QStringLiteral("127.0.0.1:") + sitePort);
        c.connectTo.insert(QStringLiteral("pics.example:80"), QStringLiteral("127.0.0.1:") + sitePort);
        c.connectTo.insert(QStringLiteral("silent.example:80"), QStringLiteral("127.0.0.1:%1").arg(silent.port()));
        const QString insidePort = QString::number(inside.port());
        c.connectTo.insert(QStringLiteral("inside.example:80"), QStringLiteral("127.0.0.2:") + insidePort);
        c.connectTo.insert(QStringLiteral("rebind.example:80"), QStringLiteral("127.0.0.2:") + insidePort);
        c.deadline = deadline;
        return c;
    }
    // Builds a new PreviewFetch on every call, so two calls in one test are two separate fetches.
    PreviewFetch::Outcome fetch(const QString& address) const {
        return PreviewFetch(config()).fetch(QUrl(address), stop);
    }
    // Requests to the public site for one path, in the order the site recorded them. The path is
    // compared without its query, so "/away" finds every use of that route.
    std::vector<previewServers::SeenRequest> seenAt(const std::string& path) const {
        std::vector<previewServers::SeenRequest> found;
        for (const auto& request : site.seen())
            if (request.path == path) found.push_back(request);
        return found;
    }
};

// Sets an environment variable for one test.
class PreviewEnvironment {
public:
    PreviewEnvironment(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~PreviewEnvironment() { unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
};

}  // namespace

TEST_F(PreviewFetchTest, aPageWithOpenGraphTagsGivesItsRecordAndPicture) {
    const auto outcome = fetch(QStringLiteral("http://site.example/og"));
    ASSERT_EQ(outcome.kind, FetchKind::found);
    Found expected;
    expected.title = QStringLiteral("Location & Light");
    expected.description = QStringLiteral("A barn at dawn");
    expected.site = QStringLiteral("Scouting");
    // The page wrote "/pic.png"; the record holds the full address.
    expected.imageURL = QUrl(QStringLiteral("http://site.example/pic.png"));
    expected.image = QByteArray::fromStdString(kPictureBytes);
    EXPECT_EQ(outcome.preview, expected);
}

TEST_F(PreviewFetchTest, requestsLookLikeABrowsersAndCarryNoCookies) {
    ASSERT_EQ(fetch(QStringLiteral("http://site.example/og")).kind, FetchKind::found);
    const auto page = seenAt("/og");
    const auto picture = seenAt("/pic.png");
    ASSERT_EQ(page.size(), 1u);
    ASSERT_EQ(picture.size(), 1u);
    // The picture's request must look like the page's, since a site sees both.
    for (const auto& request : {page[0], picture[0]}) {
        EXPECT_EQ(request.header("User-Agent"),
                  "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0");
        EXPECT_EQ(request.header("Accept-Language"), "en");
        EXPECT_FALSE(request.has("Authorization"));
    }
    // The page's answer had just set a cookie, and this request to the same site follows it.
    EXPECT_FALSE(picture[0].has("Cookie"));
    // Nor on the next fetch.
    ASSERT_EQ(fetch(QStringLiteral("http://site.example/og")).kind, FetchKind::found);
    // back() is the request of the second fetch, made after the first one was given the cookie.
    EXPECT_FALSE(seenAt("/og").back().has("Cookie"));
}

TEST_F(PreviewFetchTest, aRedirectToAPrivateAddressGivesNothingAndReachesNothing) {
    const char* targets[] = {
        "http://inside.example/",  // resolves to 192.168.1.20
        "http://127.0.0.2/",
        "http://localhost/",
        "http://[::1]/",
        "http://2130706433/",
        "http://user:pw@site.example/og",
        "ftp://site.example/og",
    };
    for (const char* target : targets) {
        // Encoded so that the target's own colons and slashes survive as a single query value.
        const QString address = QStringLiteral("http://site.example/away?to=") +
                                QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(target)));
        EXPECT_EQ(fetch(address).kind, FetchKind::nothing) << target;
    }
    EXPECT_EQ(inside.connections(), 0);
    // Every fetch did reach the redirect, so the refusals above come from the target and not from
    // the first address.
    EXPECT_EQ(seenAt("/away").size(), std::size(targets));
}

// A check of the resolver's answer alone would pass this name. It is the check at the moment of
// connecting that stops it, for a first address and for a redirect alike.
TEST_F(PreviewFetchTest, aNameThatResolvesPublicButConnectsPrivateReachesNothing) {
    // The checks hear a public address; the connection would go to 127.0.0.2.
    EXPECT_EQ(fetch(QStringLiteral("http://rebind.example/")).kind, FetchKind::nothing);
    EXPECT_EQ(fetch(QStringLiteral("http://site.example/away?to=http%3A%2F%2Frebind.example%2Fx")).kind,
              FetchKind::nothing);
    const auto picture = fetch(QStringLiteral("http://site.example/typed?type=text%2Fhtml"));
    ASSERT_EQ(picture.kind, FetchKind::found);  // its picture is on the public side
    EXPECT_EQ(inside.connections(), 0);
}

// A refused picture costs the preview only the picture. The texts stay, and so does the address
// the page named.
TEST_F(PreviewFetchTest, aPictureAtAPrivateAddressIsLeftOutAndReachesNothing) {
    // Covers a name that connects elsewhere, a name that resolves to a private address, a private
    // address written out, and a redirect that starts on the public site.
    for (const char* picture : {"http://rebind.example/x.png", "http://inside.example/x.png", "http://10.0.0.1/x.png",
                                "http://site.example/away?to=http%3A%2F%2Frebind.example%2Fx.png"}) {
        const QString address = QStringLiteral("http://site.example/picture-at?to=") +
                                QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(picture)));
        const auto outcome = fetch(address);
        ASSERT_EQ(outcome.kind, FetchKind::found) << picture;
        EXPECT_EQ(outcome.preview.title, QStringLiteral("Location & Light")) << picture;
        EXPECT_FALSE(outcome.preview.image) << picture;
        // The address is the one written in the page, even in the last case, where fetching it
        // would have led to a redirect.
        EXPECT_EQ(outcome.preview.imageURL, QUrl(QString::fromLatin1(picture))) << picture;
    }
    EXPECT_EQ(inside.connections(), 0);
}

TEST_F(PreviewFetchTest, tenRedirectsAreFollowedAndTheEleventhGivesNothing) {
    EXPECT_EQ(fetch(QStringLiteral("http://site.example/r/10")).kind, FetchKind::found);
    EXPECT_EQ(fetch(QStringLiteral("http://site.example/r/11")).kind, FetchKind::nothing);
    // Exactly one visit, from the first chain. The second used its tenth redirect to reach /r/1
    // and did not follow the next one to /r/0.
    EXPECT_TRUE(seenAt("/r/0").size() == 1u);
}

TEST_F(PreviewFetchTest, onlyPagesAndPicturesGiveARecord) {
    // The media type is matched without regard to case or parameters. Among the statuses, 404 and
    // 410 are a settled nothing, while 503 and 429 count as failed, so a caller can tell a missing
    // page from a server that is busy for now. %2B stands for the plus sign, which a query would
    // otherwise read as a space.
    const std::pair<const char*, FetchKind> cases[] = {
        {"/typed?type=text%2Fplain", FetchKind::nothing},
        {"/typed?type=application%2Fjson", FetchKind::nothing},
        {"/typed?type=application%2Fxhtml%2Bxml", FetchKind::found},
        {"/typed?type=TEXT%2FHTML%3B%20charset%3Dlatin1", FetchKind::found},
        {"/status?code=404", FetchKind::nothing},
        {"/status?code=410", FetchKind::nothing},
        {"/status?code=503", FetchKind::failed},
        {"/status?code=429", FetchKind::failed},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(fetch(QStringLiteral("http://site.example") + QLatin1String(path)).kind, kind) << path;
}

TEST_F(PreviewFetchTest, aPageWithoutAMediaTypeIsReadAsOne) {
    const std::string page = ogPage("");
    // The response is written out by hand so that it has no Content-Type header at all.
    previewServers::CannedServer untyped("127.0.0.1", "HTTP/1.1 200 OK\r\nContent-Length: " +
                                                          std::to_string(page.size()) +
                                                          "\r\nConnection: close\r\n\r\n" + page);
    PreviewConfig c = config();
    // Added to the fixture's own entries, which stay in force; the copied config leaves other
    // tests untouched.
    c.connectTo.insert(QStringLiteral("untyped.example:80"), QStringLiteral("127.0.0.1:%1").arg(untyped.port()));
    const auto outcome = PreviewFetch(c).fetch(QUrl(QStringLiteral("http://untyped.example/")), stop);
    ASSERT_EQ(outcome.kind, FetchKind::found);
    EXPECT_EQ(outcome.preview.title, QStringLiteral("Location & Light"));
}

TEST_F(PreviewFetchTest, aPictureAddressGivesItsFileNameAndBytes) {
    const auto outcome = fetch(QStringLiteral("http://pics.example/pic.png"));
    ASSERT_EQ(outcome.kind, FetchKind::found);
    EXPECT_EQ(outcome.preview.title, QStringLiteral("pic.png"));
    EXPECT_EQ(outcome.preview.imageURL, QUrl(QStringLiteral("http://pics.example/pic.png")));
    EXPECT_EQ(outcome.preview.image, QByteArray::fromStdString(kPictureBytes));
    // A picture has no head to read, so there is nothing to describe it with.
    EXPECT_FALSE(outcome.preview.description);
    // A picture larger than a page's limit is read whole, not cut into a broken file.
    const auto big = fetch(QStringLiteral("http://pics.example/big.png"));
    ASSERT_EQ(big.kind, FetchKind::found);
    // A missing picture counts as 0 here, which makes the check fail instead of reading an empty
    // optional.
    EXPECT_EQ(big.preview.image ? big.preview.image->size() : 0, 300000);
    // A name as long as the server likes (here the end of a redirect) is cut like a page's title.
    const QString longName = QString(300, u'n') + QStringLiteral(".png");
    const auto named = fetch(QStringLiteral("http://site.example/away?to=%2Fnamed%2F") + longName);
    ASSERT_EQ(named.kind, FetchKind::found);
    // The name is taken from the address the redirect led to and keeps its first 200 characters,
    // so the ".png" falls away.
    EXPECT_EQ(named.preview.title, QString(200, u'n'));
    EXPECT_EQ(named.preview.image, QByteArray::fromStdString(kPictureBytes));
    // Decoded, the name may hold a line break, a NUL or a mark that turns the text around: cleaned like a title.
    const auto odd = fetch(QStringLiteral("http://site.example/away?to=%2Fnamed%2Fa%250Ab%2500c%25E2%2580%25AEgnp.png"));
    ASSERT_EQ(odd.kind, FetchKind::found);
    // The name is encoded twice. The query decoding turns %250A into %0A, which travels in the
    // redirect and becomes a line break only when the file name is decoded. The line break and the
    // NUL each give a space, and the turning mark (%E2%80%AE) vanishes without one.
    EXPECT_EQ(odd.preview.title, QStringLiteral("a b cgnp.png"));
}

TEST_F(PreviewFetchTest, aHugePictureIsDroppedAndTheRestKept) {
    // One size is known from the header, the other only while the bytes arrive; both must end the
    // same way.
    for (const char* kind : {"declared", "undeclared"}) {
        const auto outcome = fetch(QStringLiteral("http://site.example/huge-picture?kind=") + QLatin1String(kind));
        ASSERT_EQ(outcome.kind, FetchKind::found) << kind;
        EXPECT_EQ(outcome.preview.title, QStringLiteral("Location & Light")) << kind;
        EXPECT_EQ(outcome.preview.description, QStringLiteral("A barn at dawn")) << kind;
        EXPECT_FALSE(outcome.preview.image) << kind;
        EXPECT_TRUE(outcome.preview.imageURL) << kind;
    }
}

// A connection that breaks off before the length it declared: a page still
// gives the head it sent, a picture nothing (stored, it would show broken).
TEST_F(PreviewFetchTest, aPictureCutShortIsNeverGiven) {
    // Announces 5,000 bytes more than it sends and then closes, so the receiver can tell that the
    // body is incomplete.
    const auto cutShort = [](const std::string& type, const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
               std::to_string(body.size() + 5000) + "\r\nConnection: close\r\n\r\n" + body;
    };
    previewServers::CannedServer picture("127.0.0.1", cutShort("image/png", kPictureBytes));
    previewServers::CannedServer page("127.0.0.1", cutShort("text/html", "<head><title>Cut page</title>"));
    PreviewConfig c = config();
    c.connectTo.insert(QStringLiteral("cut.example:80"), QStringLiteral("127.0.0.1:%1").arg(picture.port()));
    c.connectTo.insert(QStringLiteral("cutpage.example:80"), QStringLiteral("127.0.0.1:%1").arg(page.port()));
    const PreviewFetch fetcher(c);

    const auto withPicture =
        fetcher.fetch(QUrl(QStringLiteral("http://site.example/picture-at?to=http%3A%2F%2Fcut.example%2Fx.png")), stop);
    // The page itself arrived whole, so the broken picture does not turn the result into a
    // failure.
    ASSERT_EQ(withPicture.kind, FetchKind::found);
    EXPECT_EQ(withPicture.preview.title, QStringLiteral("Location & Light"));
    EXPECT_FALSE(withPicture.preview.image);
    // The picture's own address: no answer, so no half picture as its preview.
    const auto direct = fetcher.fetch(QUrl(QStringLiteral("http://cut.example/x.png")), stop);
    // Failed rather than nothing: the connection broke, which says nothing lasting about the
    // address.
    EXPECT_EQ(direct.kind, FetchKind::failed);
    EXPECT_FALSE(direct.preview.image);

    // The title was complete before the break, and a head is useful even when the rest is lost.
    const auto cutPage = fetcher.fetch(QUrl(QStringLiteral("http://cutpage.example/")), stop);
    ASSERT_EQ(cutPage.kind, FetchKind::found);
    EXPECT_EQ(cutPage.preview.title, QStringLiteral("Cut page"));
}

TEST_F(PreviewFetchTest, aLongHeadIsReadToItsLimit) {
    const auto outcome = fetch(QStringLiteral("http://site.example/long-head"));
    ASSERT_EQ(outcome.kind, FetchKind::found);
    EXPECT_EQ(outcome.preview.title, QStringLiteral("Early"));
    EXPECT_EQ(outcome.preview.description, QStringLiteral("Inside"));
    EXPECT_FALSE(outcome.preview.site);  // past 256,000 bytes

    // The limit counts the bytes as decoded (the stand-in compresses its pages).
    const PreviewConfig c = config();
    // Goes below PreviewFetch because the record does not show how many bytes were read.
    PreviewTransfer transfer(c, stop, PreviewTransfer::Clock::now() + std::chrono::seconds(20));
    const auto reply =
        transfer.load(QUrl(QStringLiteral("http://site.example/long-head")), PreviewFetch::kPageLimit, true);
    ASSERT_EQ(reply.kind, PreviewTransfer::Reply::Kind::answered);
    // Reaching the page limit ends the read but still counts as an answer, with exactly that many
    // bytes kept.
    EXPECT_EQ(reply.bytes.size(), PreviewFetch::kPageLimit);
    // Shows that compressed answers were asked for, so the bytes on the wire may be far fewer than
    // the bytes counted above.
    EXPECT_TRUE(seenAt("/long-head").back().header("Accept-Encoding").find("gzip") != std::string::npos);
}

TEST_F(PreviewFetchTest, aHeadEndInCapitalsDoesNotEndTheRead) {
    const PreviewConfig c = config();
    PreviewTransfer transfer(c, stop, PreviewTransfer::Clock::now() + std::chrono::seconds(20));
    const auto reply =
        transfer.load(QUrl(QStringLiteral("http://site.example/capital-head")), PreviewFetch::kPageLimit, true);
    ASSERT_EQ(reply.kind, PreviewTransfer::Reply::Kind::answered);
    // The read runs on past </HEAD> and stops right after the lower-case </head>, so "never" is
    // not included. Reading too far does no harm to the result, because PageHead itself ends the
    // head at either spelling.
    EXPECT_EQ(reply.bytes, QByteArray("<head><title>T</title></HEAD>after the capitals</head>"));
    EXPECT_EQ(fetch(QStringLiteral("http://site.example/capital-head")).preview.title, QStringLiteral("T"));
}

TEST_F(PreviewFetchTest, aSilentServerFailsAtTheDeadline) {
    const auto started = std::chrono::steady_clock::now();
    const QUrl silentPage(QStringLiteral("http://silent.example/"));
    const auto outcome = PreviewFetch(config(std::chrono::milliseconds(1500))).fetch(silentPage, stop);
    EXPECT_EQ(outcome.kind, FetchKind::failed);
    // The server was reached, so the failure comes from waiting for its answer and not from a
    // refused address.
    EXPECT_GE(silent.connections(), 1);
    // The fetch's own deadline ended it, long before the 10-second idle limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

// The one deadline covers the page and its picture together. The page answers at once and the
// silent server uses up the rest, after which the record found so far is still given.
TEST_F(PreviewFetchTest, aPictureThatOutlastsTheDeadlineLeavesThePreviewWithoutOne) {
    const QUrl page(QStringLiteral("http://site.example/picture-at?to=http%3A%2F%2Fsilent.example%2Fx.png"));
    const auto outcome = PreviewFetch(config(std::chrono::milliseconds(1500))).fetch(page, stop);
    ASSERT_EQ(outcome.kind, FetchKind::found);
    EXPECT_EQ(outcome.preview.title, QStringLiteral("Location & Light"));
    EXPECT_FALSE(outcome.preview.image);
    EXPECT_GE(silent.connections(), 1);
}

TEST_F(PreviewFetchTest, aStoppedFetchFailsWithoutAConnection) {
    // Set before the fetch starts, so it must be noticed before the first connection and not only
    // during a transfer.
    stop = true;
    EXPECT_EQ(fetch(QStringLiteral("http://site.example/og")).kind, FetchKind::failed);
    EXPECT_TRUE(site.seen().empty());
}

TEST_F(PreviewFetchTest, aProxyFromTheEnvironmentIsNeverUsed) {
    // Answers every address with its own title, so a fetch through it would show both in the title
    // and in the requests it saw.
    previewServers::PageServer proxy("127.0.0.1", [](httplib::Server& server) {
        server.Get(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<meta property=og:title content=Proxied>", "text/html");
        });
    });
    const std::string proxyAddress = "http://127.0.0.1:" + std::to_string(proxy.port());
    // The three variables last until the test ends and are unset before the proxy stops, since
    // locals are destroyed in reverse order.
    PreviewEnvironment lower("http_proxy", proxyAddress);
    PreviewEnvironment upper("HTTP_PROXY", proxyAddress);
    PreviewEnvironment all("ALL_PROXY", proxyAddress);
    const auto outcome = fetch(QStringLiteral("http://site.example/og"));
    ASSERT_EQ(outcome.kind, FetchKind::found);
    EXPECT_EQ(outcome.preview.title, QStringLiteral("Location & Light"));
    EXPECT_TRUE(proxy.seen().empty());
}

TEST_F(PreviewFetchTest, aSiteWhoseCertificateIsNotTrustedGivesNothing) {
    // The share tests' self-signed certificate: no authority of this computer vouches for it.
    const std::string tls = VESKAR_SHARE_TLS;
    httplib::SSLServer secure((tls + "/self.pem").c_str(), (tls + "/self.key").c_str());
    ASSERT_TRUE(secure.is_valid());
    // Atomic because the handler runs on one of the server's threads while the test reads the
    // count.
    std::atomic<int> answered{0};
    secure.Get("/og", [&](const httplib::Request&, httplib::Response& res) {
        ++answered;
        res.set_content(ogPage(), "text/html");
    });
    // Bound before the serving thread starts, so the port is known and can go into connectTo.
    const int port = secure.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { secure.listen_after_bind(); });
    while (!secure.is_running()) std::this_thread::yield();

    PreviewConfig c = config();
    c.connectTo.insert(QStringLiteral("secure.example:443"), QStringLiteral("127.0.0.1:%1").arg(port));
    const auto outcome = PreviewFetch(c).fetch(QUrl(QStringLiteral("https://secure.example/og")), stop);
    // The server is stopped and its thread joined before anything is checked: destroying a thread
    // that is still joinable would end the whole program.
    secure.stop();
    serving.join();
    EXPECT_EQ(outcome.kind, FetchKind::nothing);
    // The handler never ran, so the fetch gave up at the certificate, before any request was sent.
    EXPECT_EQ(answered, 0);
}

TEST(LinkPreviewFetch, refusesPrivateAddressesBeforeAnyRequest) {
    // The program's own fetch, with no seams: nothing here may leave this computer.
    previewServers::SilentListener local("127.0.0.1");
    const std::atomic<bool> stop{false};
    const QString port = QString::number(local.port());
    // The first address names the listener's real port, so a connection there would be counted.
    // The others use port 80, and for them the outcome is the evidence.
    const QString addresses[] = {QStringLiteral("http://127.0.0.1:") + port + u'/', QStringLiteral("http://localhost/"),
                                 QStringLiteral("http://127.0.0.1/"), QStringLiteral("http://[::1]/")};
    for (const QString& address : addresses)
        EXPECT_EQ(wendle::LinkPreview::fetch(QUrl(address), stop).kind, FetchKind::nothing) << address.toStdString();
    EXPECT_EQ(local.connections(), 0);
}
