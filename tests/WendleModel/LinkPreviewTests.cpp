// Link previews over a real model and store: what a preview fills in a link
// card, when a card is fetched (once per address; a fetch without an answer
// not again in the same run), fetches racing edits, Undo, and real fetches
// from a loopback page server.
#include "Harness.h"
#include "PreviewServers.h"

#include "WendleModel/Links/BoardLinks.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleSync/LinkPreview/PreviewFetch.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPromise>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>

using namespace wendle;
using namespace WendleHarness;
using Outcome = BoardLinks::Outcome;

namespace {

QByteArray pictureBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Outcome found(std::optional<QString> title, std::optional<QString> description, bool picture = false) {
    Outcome outcome;
    outcome.kind = Outcome::Kind::found;
    outcome.preview.title = std::move(title);
    outcome.preview.description = std::move(description);
    if (picture) outcome.preview.image = pictureBytes(80, 40);
    return outcome;
}

Outcome answer(Outcome::Kind kind) {
    Outcome outcome;
    outcome.kind = kind;
    return outcome;
}

// A fetcher the test answers by hand: each fetch waits until it is answered.
class ScriptedFetcher {
public:
    BoardLinks::Fetcher fetcher() {
        return [this](const QUrl& address) {
            auto promise = std::make_shared<QPromise<Outcome>>();
            promise->start();
            asked_.push_back({address, promise});
            return promise->future();
        };
    }
    std::size_t count() const { return asked_.size(); }
    QUrl address(std::size_t i) const { return asked_.at(i).address; }
    void answer(std::size_t i, const Outcome& outcome) {
        asked_.at(i).promise->addResult(outcome);
        asked_.at(i).promise->finish();
    }
    // The fetch ends without any outcome (its work broke off).
    void abandon(std::size_t i) { asked_.at(i).promise->finish(); }

private:
    struct Asked {
        QUrl address;
        std::shared_ptr<QPromise<Outcome>> promise;
    };
    std::vector<Asked> asked_;
};

class LinkPreviewTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        storeBoards({board(1)});
        makeModel();
        useScript();
    }
    void useScript() { model->links().setLinkPreviews(script.fetcher()); }
    // A link card on board 1, added as the user would.
    void addLink(int n, const QString& title, const QString& detail, const QString& text = {}) {
        FreeCard card(id(n), FreeKind::link, 100 * n, 100);
        card.title = title;
        card.detail = detail;
        card.text = text;
        model->update(id(1), [&](Board& b) { b.free.push_back(card); });
    }
    std::optional<FreeCard> card(int n) const {
        const auto b = model->boardHandle(id(1));
        if (!b) return std::nullopt;
        for (const FreeCard& c : b->free)
            if (c.id == id(n)) return c;
        return std::nullopt;
    }
    void ask(int n) { model->links().fetchPreview(id(n), id(1)); }
    // Answers fetch `i` and waits for its result to be handled.
    void land(std::size_t i, const Outcome& outcome, int n) {
        script.answer(i, outcome);
        EXPECT_TRUE(waitFor([&] { return !model->links().fetchingPreview().count(id(n)); }));
    }
    bool stored(const QString& file) const { return QFileInfo::exists(store->mediaFolder() + u'/' + file); }

    ScriptedFetcher script;
};

}  // namespace

// What the first preview and a preview of a changed address fill in.
TEST_F(LinkPreviewTest, APreviewFillsWhatTheUserLeftEmptyAndReplacesItForANewAddress) {
    const struct {
        const char* what;
        QString title, detail, text;
        Outcome outcome;
        QString title2, detail2, text2;
    } cases[] = {
        {"a pasted card (title = host) takes the page's title", "example.com", "https://www.example.com/a", "",
         found("The page", "About it"), "The page", "https://www.example.com/a", "About it"},
        {"a typed title and description survive the first preview", "My own", "example.com/b", "Own words",
         found("The page", "About it"), "My own", "example.com/b", "Own words"},
        {"an address in the title moves to the detail", "example.com/c", "", "", found("The page", std::nullopt),
         "The page", "https://example.com/c", ""},
        {"a page without a title leaves the host as title", "example.com/d", "", "", found(std::nullopt, "Words"),
         "example.com", "https://example.com/d", "Words"},
        {"an answer without a preview still moves the address", "www.example.com/e", "", "",
         answer(Outcome::Kind::nothing), "example.com", "https://www.example.com/e", ""},
    };
    int n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addLink(++n, c.title, c.detail, c.text);
        ask(n);
        ASSERT_EQ(script.count(), std::size_t(n - 10));
        EXPECT_TRUE(model->links().fetchingPreview().count(id(n)));
        land(script.count() - 1, c.outcome, n);
        EXPECT_EQ(card(n)->title, c.title2);
        EXPECT_EQ(card(n)->detail, c.detail2);
        EXPECT_EQ(card(n)->text, c.text2);
        EXPECT_EQ(card(n)->fetched, QUrl(c.detail2.startsWith(QLatin1String("http")) ? c.detail2
                                                                                      : "https://" + c.detail2)
                                        .toString(QUrl::FullyEncoded));
        // Fetched once per address: asking again fetches nothing.
        ask(n);
        EXPECT_EQ(script.count(), std::size_t(n - 10));
    }

    // A typed title survives the first preview, a page's picture is taken.
    addLink(1, QStringLiteral("Our location"), QStringLiteral("barn.example.com"));
    ask(1);
    land(script.count() - 1, found("Barn page", "A barn", true), 1);
    ASSERT_TRUE(card(1)->media);
    EXPECT_EQ(card(1)->title, QStringLiteral("Our location"));
    EXPECT_NEAR(card(1)->media->aspect, 2.0, 0.01);
    const QString first = card(1)->media->file;
    EXPECT_TRUE(stored(first));
    // The address changes: the new page replaces the title and the picture.
    model->update(id(1), [](Board& b) { b.free.back().detail = QStringLiteral("field.example.com"); });
    ask(1);
    land(script.count() - 1, found("Field page", "A field", true), 1);
    EXPECT_EQ(card(1)->title, QStringLiteral("Field page"));
    EXPECT_EQ(card(1)->text, QStringLiteral("A field"));
    ASSERT_TRUE(card(1)->media);
    EXPECT_NE(card(1)->media->file, first);
    EXPECT_TRUE(model->removals().pending().count(first));
    // Again, to a page with neither description nor picture: both go.
    const QString second = card(1)->media->file;
    model->update(id(1), [](Board& b) { b.free.back().detail = QStringLiteral("road.example.com"); });
    ask(1);
    land(script.count() - 1, found("Road page", std::nullopt), 1);
    EXPECT_EQ(card(1)->title, QStringLiteral("Road page"));
    EXPECT_EQ(card(1)->text, QString());
    EXPECT_FALSE(card(1)->media);
    EXPECT_TRUE(model->removals().pending().count(second));

    // Picture bytes that are no picture: the texts are stored all the same.
    addLink(2, QString(), QStringLiteral("broken.example.com"));
    ask(2);
    Outcome broken = found("Broken", "Still words");
    broken.preview.image = QByteArray("not a picture at all");
    land(script.count() - 1, broken, 2);
    EXPECT_EQ(card(2)->title, QStringLiteral("Broken"));
    EXPECT_FALSE(card(2)->media);
}

// Which cards are fetched at all, and a fetch that got no answer.
TEST_F(LinkPreviewTest, FetchesOncePerAddressAndAgainNextRunAfterNoAnswer) {
    addLink(1, QStringLiteral("Notes"), QString());                      // no address
    addLink(2, QString(), QStringLiteral("http://192.168.1.20/admin"));  // not public
    addLink(3, QString(), QStringLiteral("@handle"));
    model->update(id(1), [](Board& b) {
        FreeCard note(id(4), FreeKind::note, 0, 0);
        note.detail = QStringLiteral("example.com");
        b.free.push_back(note);
    });
    for (int n : {1, 2, 3, 4, 99}) ask(n);
    model->links().fetchPreview(id(1), id(77));
    EXPECT_EQ(script.count(), 0u);
    EXPECT_TRUE(model->links().fetchingPreview().empty());
    EXPECT_FALSE(card(2)->fetched);

    addLink(5, QString(), QStringLiteral("flaky.example.com"));
    ask(5);
    ask(5);  // two requests in a row: one fetch
    ASSERT_EQ(script.count(), 1u);
    EXPECT_EQ(script.address(0), QUrl(QStringLiteral("https://flaky.example.com")));
    land(0, answer(Outcome::Kind::failed), 5);
    EXPECT_EQ(card(5)->title, QString());
    EXPECT_FALSE(card(5)->fetched);
    ask(5);  // shown again in this run: no new fetch
    EXPECT_EQ(script.count(), 1u);

    // A fetch that breaks off without an outcome counts as no answer too.
    addLink(6, QString(), QStringLiteral("thrower.example.com"));
    ask(6);
    ASSERT_EQ(script.count(), 2u);
    script.abandon(1);
    EXPECT_TRUE(waitFor([&] { return model->links().fetchingPreview().empty(); }));
    EXPECT_FALSE(card(6)->fetched);
    ask(6);
    EXPECT_EQ(script.count(), 2u);

    // The next start tries once more.
    model.reset();
    makeModel();
    useScript();
    ask(5);
    ASSERT_EQ(script.count(), 3u);
    land(2, found("Back online", std::nullopt), 5);
    EXPECT_EQ(card(5)->title, QStringLiteral("Back online"));
    EXPECT_TRUE(waitFor([&] {
        const std::vector<Board> kept = storedBoards();
        return !kept.empty() && kept.front().free.size() > 4 && kept.front().free.at(4).title == "Back online";
    }));
}

// Edits while a fetch runs: a changed address drops the result, a deleted board takes nothing.
TEST_F(LinkPreviewTest, AResultForAnAddressNoLongerThereIsDropped) {
    addLink(1, QString(), QStringLiteral("first.example.com"));
    ask(1);
    ASSERT_EQ(script.count(), 1u);
    model->update(id(1), [](Board& b) { b.free.back().detail = QStringLiteral("second.example.com"); });
    ask(1);  // the card's fetch is still under way
    EXPECT_EQ(script.count(), 1u);
    const std::set<QString> before = model->removals().pending();
    land(0, found("First page", "Words", true), 1);
    EXPECT_EQ(card(1)->title, QString());
    EXPECT_FALSE(card(1)->media);
    EXPECT_FALSE(card(1)->fetched);
    ASSERT_EQ(model->removals().pending().size(), before.size() + 1);  // the unused picture's file
    // Shown again once that fetch has ended: the new address is fetched.
    ask(1);
    ASSERT_EQ(script.count(), 2u);
    EXPECT_EQ(script.address(1), QUrl(QStringLiteral("https://second.example.com")));
    land(1, found("Second page", std::nullopt), 1);
    EXPECT_EQ(card(1)->title, QStringLiteral("Second page"));

    addLink(2, QString(), QStringLiteral("third.example.com"));
    ask(2);
    model->subBoards().deleteBoard(id(1));
    ASSERT_FALSE(model->boardHandle(id(1)));
    land(2, found("Third page", "Words", true), 2);
    EXPECT_FALSE(model->boardHandle(id(1)));
    EXPECT_TRUE(model->links().fetchingPreview().empty());
}

// A preview picture that is a drawing (SVG) is not drawn: one may name a file
// of this computer to draw in, which the board would then keep, show and share.
TEST_F(LinkPreviewTest, APictureDrawingThatNamesAFileOfThisComputerIsNotTaken) {
    const QString local = dir.filePath(QStringLiteral("private.png"));
    ASSERT_TRUE(QImage::fromData(pictureBytes(60, 30)).save(local));
    Outcome drawn = found("Drawn", "Words");
    drawn.preview.image = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "width='60' height='30'><image width='60' height='30' xlink:href='" +
                          local.toUtf8() + "'/></svg>";
    addLink(1, QString(), QStringLiteral("example.com/drawn"));
    ask(1);
    land(0, drawn, 1);
    EXPECT_EQ(card(1)->title, QStringLiteral("Drawn"));
    EXPECT_EQ(card(1)->text, QStringLiteral("Words"));
    EXPECT_FALSE(card(1)->media);
}

// The preview is kept in the undo copies: Undo to the same address still shows it.
TEST_F(LinkPreviewTest, UndoToTheSameAddressKeepsThePreview) {
    model->setScreen(WendleModel::Screen::board(id(1)));
    addLink(1, QString(), QStringLiteral("example.com/first"));
    model->clearLastRecord();
    model->update(id(1), [](Board& b) { b.free.back().detail = QStringLiteral("example.com/story"); });
    model->clearLastRecord();
    model->update(id(1), [](Board& b) { b.free.back().x = 500; });
    ask(1);
    land(0, found("The story", "Told well", true), 1);
    const FreeCard withPreview = *card(1);
    ASSERT_TRUE(withPreview.media);
    model->undo();  // the move
    EXPECT_EQ(card(1)->x, 100);
    EXPECT_EQ(card(1)->title, QStringLiteral("The story"));
    EXPECT_EQ(card(1)->media, withPreview.media);
    EXPECT_EQ(card(1)->fetched, withPreview.fetched);
    ask(1);
    EXPECT_EQ(script.count(), 1u);
    // An earlier state with another address shows that state as it was.
    model->undo();
    EXPECT_EQ(card(1)->detail, QStringLiteral("example.com/first"));
    EXPECT_EQ(card(1)->title, QString());
    EXPECT_FALSE(card(1)->media);
    EXPECT_FALSE(card(1)->fetched);
    model->redo();
    EXPECT_EQ(card(1)->title, QStringLiteral("The story"));
}

// A preview landing after its card was undone goes into the redo step: Redo
// brings the card back with it, and its picture is not let go.
TEST_F(LinkPreviewTest, APreviewLandingAfterItsCardWasUndoneComesBackWithRedo) {
    model->setScreen(WendleModel::Screen::board(id(1)));
    addLink(1, QString(), QStringLiteral("example.com/late"));
    ask(1);
    ASSERT_EQ(script.count(), 1u);
    model->undo();
    ASSERT_FALSE(card(1));
    const std::set<QString> before = model->removals().pending();
    land(0, found("Late page", "Late words", true), 1);
    EXPECT_FALSE(card(1));
    EXPECT_EQ(model->removals().pending(), before) << "the picture the redo step names is kept";
    model->redo();
    ASSERT_TRUE(card(1));
    EXPECT_EQ(card(1)->title, QStringLiteral("Late page"));
    EXPECT_EQ(card(1)->text, QStringLiteral("Late words"));
    ASSERT_TRUE(card(1)->media);
    EXPECT_TRUE(stored(card(1)->media->file));
    ask(1);
    EXPECT_EQ(script.count(), 1u) << "fetched already";
}

namespace {

std::atomic<bool> linkServerUp{false};

void linkRoutes(httplib::Server& server) {
    server.Get("/story", [](const httplib::Request&, httplib::Response& res) {
        if (!linkServerUp) {
            res.status = 503;
            return;
        }
        res.set_content("<html><head><title>Plain</title>"
                        "<meta property=\"og:title\" content=\"Dawn at the barn\">"
                        "<meta property=\"og:description\" content=\"Scouting notes\">"
                        "<meta property=\"og:image\" content=\"/barn.png\"></head><body></body></html>",
                        "text/html; charset=utf-8");
    });
    server.Get("/barn.png", [](const httplib::Request&, httplib::Response& res) {
        const QByteArray png = pictureBytes(120, 60);
        res.set_content(std::string(png.constData(), std::size_t(png.size())), "image/png");
    });
}

}  // namespace

// A preview picture stored just as the program quits, its card not changed
// yet: quitting puts the preview on its card, saved there, and its file stays.
TEST_F(LinkPreviewTest, APreviewPictureStoredAsTheProgramQuitsIsSavedOnItsCard) {
    addLink(1, QStringLiteral("example.com"), QStringLiteral("https://www.example.com/a"));
    ask(1);
    ASSERT_EQ(script.count(), 1u);
    const QDir media(store->mediaFolder());
    const qsizetype filesBefore = media.entryList(QDir::Files).size();
    // The picture pool held while the answer is taken, so its picture is not
    // stored (and landed) before that.
    QThreadPool& pool = PictureReading::pool();
    QSemaphore held;
    for (int i = 0; i < pool.maxThreadCount(); ++i) pool.start([&held] { held.acquire(); });
    script.answer(0, found(QStringLiteral("The page"), std::nullopt, true));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::FutureCallOut);  // the answer taken; nothing more
    held.release(pool.maxThreadCount());
    pool.waitForDone();  // the picture stored; its card not changed yet
    ASSERT_EQ(media.entryList(QDir::Files).size(), filesBefore + 1);
    ASSERT_TRUE(model->links().fetchingPreview().count(id(1)));

    model->appWillTerminate();
    ASSERT_TRUE(card(1)->media);
    EXPECT_EQ(card(1)->title, QStringLiteral("The page"));
    EXPECT_TRUE(stored(card(1)->media->file));
    const std::vector<Board> saved = storedBoards();
    const auto first = std::find_if(saved.begin(), saved.end(), [](const Board& b) { return b.id == id(1); });
    ASSERT_NE(first, saved.end());
    const auto savedCard = first->free.firstWhere([](const FreeCard& c) { return c.id == id(1); });
    ASSERT_TRUE(savedCard);
    EXPECT_EQ(savedCard->media, card(1)->media);
}

// Real fetches from a loopback page server standing in for a public site: one
// that is down (a server error) gives nothing for now, the next start takes the
// preview, and the card shows it afterwards from the board alone.
TEST_F(LinkPreviewTest, APreviewFromALoopbackPageIsKeptAndADownServerIsTriedNextRun) {
    previewServers::PageServer site{"127.0.0.1", linkRoutes};
    LinkPreview::PreviewConfig config;
    config.resolver = [](const QString&) -> LinkPreview::PublicAddress::Addresses {
        return std::vector{QByteArray("\x5d\xb8\xd8\x22", 4)};  // a public address, for the checks
    };
    config.mayConnect = [](QByteArrayView address) { return address == QByteArrayView("\x7f\x00\x00\x01", 4); };
    config.connectTo.insert(QStringLiteral("scouting.example:80"), QStringLiteral("127.0.0.1:%1").arg(site.port()));
    auto stop = std::make_shared<std::atomic<bool>>(false);
    const BoardLinks::Fetcher loopback = [config, stop](const QUrl& address) {
        return QtConcurrent::run([config, stop, address] { return LinkPreview::PreviewFetch(config).fetch(address, *stop); });
    };
    linkServerUp = false;
    model->links().setLinkPreviews(loopback);
    addLink(1, QStringLiteral("scouting.example"), QStringLiteral("http://scouting.example/story"));
    ask(1);
    EXPECT_TRUE(waitFor([&] { return model->links().fetchingPreview().empty(); }));
    EXPECT_EQ(card(1)->title, QStringLiteral("scouting.example"));
    EXPECT_FALSE(card(1)->fetched);
    ASSERT_EQ(site.seen().size(), 1u);  // the server was asked and answered with an error
    EXPECT_EQ(site.seen().front().path, "/story");
    ask(1);
    EXPECT_TRUE(model->links().fetchingPreview().empty());

    linkServerUp = true;
    model.reset();
    makeModel();
    model->links().setLinkPreviews(loopback);
    ask(1);
    EXPECT_TRUE(waitFor([&] { return model->links().fetchingPreview().empty(); }));
    EXPECT_EQ(card(1)->title, QStringLiteral("Dawn at the barn"));
    EXPECT_EQ(card(1)->text, QStringLiteral("Scouting notes"));
    ASSERT_TRUE(card(1)->media);
    EXPECT_TRUE(stored(card(1)->media->file));
    EXPECT_EQ(card(1)->fetched, QStringLiteral("http://scouting.example/story"));

    // Offline: a new run over the same store shows what it stored and fetches nothing.
    linkServerUp = false;
    const std::size_t requests = site.seen().size();
    model.reset();
    makeModel();
    model->links().setLinkPreviews(loopback);
    ask(1);
    EXPECT_TRUE(model->links().fetchingPreview().empty());
    EXPECT_EQ(card(1)->title, QStringLiteral("Dawn at the barn"));
    EXPECT_EQ(site.seen().size(), requests);
}
