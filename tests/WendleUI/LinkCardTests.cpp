// Link cards on the board canvas over a real model, offscreen, with real
// clicks: the face's states, "Open", and when the canvas asks for a preview.
#include "FreeCardTest.h"
#include "PlanningFixture.h"

#include "WendleCore/Store/Storage.h"
#include "WendleModel/Links/BoardLinks.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardFields.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardWords.h"
#include "WendleUI/Canvas/FaceBuilder.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/LinkCardBody.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QDesktopServices>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>

using namespace wendle;
using namespace PlanningFixture;
using Outcome = BoardLinks::Outcome;

namespace {

// Catches the addresses "Open" opens, in place of a browser.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

FreeCard linkCard(int n, double x, const QString& title, const QString& detail) {
    FreeCard card(id(n), FreeKind::link, x, 100);
    card.title = title;
    card.detail = detail;
    return card;
}

QByteArray pngBytes() {
    QImage image(QSize(90, 50), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class LinkCardTest : public PlanningTest {
protected:
    void open(std::vector<FreeCard> cards, bool away = false) {
        view.reset();
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections.clear();
        b.free = std::move(cards);
        if (away) b.away = BoardAway{Date::now()};
        WendleModel& m = makeModel({b});
        m.links().setLinkPreviews([this](const QUrl& address) {
            asked << address;
            auto promise = std::make_shared<QPromise<Outcome>>();
            promise->start();
            waiting.push_back(promise);
            return promise->future();
        });
        m.setScreen(WendleModel::Screen::board(b.id));
        view = std::make_unique<BoardView>(m);
        showAt(*view, {1100, 760});
        view->showBoard(b.id);
        settle();
    }
    BoardCanvas& canvas() const { return *view->canvas(); }
    // A picture stored in the model's media folder, before makeModel.
    MediaItem picture(double aspect, const QByteArray& bytes = pngBytes()) {
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        return MediaItem(QUuid::createUuid(), store.saveMedia(bytes, QStringLiteral("png")), aspect, std::nullopt, false);
    }
    QString mediaPath(const MediaItem& item) const {
        return Storage(dir.path() + QStringLiteral("/store"), dir.path()).url(item.file);
    }
    const CardItem& item(int n) const { return *canvas().boardScene().cardItem(id(n)); }
    const FacePiece* text(int n, const QString& shown) const { return item(n).face().text(shown); }
    bool hasSymbol(int n, const QString& name) const {
        for (const FacePiece& piece : item(n).face().pieces)
            if (piece.kind == FacePiece::Kind::symbol && piece.text == name) return true;
        return false;
    }
    const FacePiece* pictureOf(int n) const {
        for (const FacePiece& piece : item(n).face().pieces)
            if (piece.kind == FacePiece::Kind::picture) return &piece;
        return nullptr;
    }
    void click(QPoint at) {
        QWidget* port = canvas().viewport();
        for (auto [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton}, {QEvent::MouseButtonRelease, Qt::NoButton}}) {
            QMouseEvent event(type, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
            QApplication::sendEvent(port, &event);
            settle();
        }
    }
    QPoint onItem(int n, QPointF at) const { return canvas().mapFromScene(item(n).mapToScene(at)); }
    void answer(std::size_t i, Outcome outcome) {
        waiting.at(i)->addResult(outcome);
        waiting.at(i)->finish();
    }

    std::unique_ptr<BoardView> view;
    QList<QUrl> asked;
    std::vector<std::shared_ptr<QPromise<Outcome>>> waiting;
};

}  // namespace

// What the face shows for each state of a card.
TEST_F(LinkCardTest, TheFaceShowsTitleHostHintPictureAndBadgeByTheCardsState) {
    FreeCard wide = linkCard(3, 700, QStringLiteral("Wide"), QStringLiteral("example.com/wide"));
    wide.media = picture(1.8);
    FreeCard tall = linkCard(4, 1000, QStringLiteral("Tall"), QStringLiteral("example.com/tall"));
    tall.media = picture(0.5);
    FreeCard video = linkCard(5, 100, QStringLiteral("Trailer"), QStringLiteral("https://www.youtube.com/watch?v=1"));
    video.media = picture(16.0 / 9);
    FreeCard music = linkCard(6, 400, QStringLiteral("Song"), QStringLiteral("music.youtube.com/watch?v=2"));
    music.media = picture(16.0 / 9);
    open({linkCard(1, 100, QString(), QString()), linkCard(2, 400, QString(), QStringLiteral("www.Example.com")), wide,
          tall, video, music});

    // Empty: the placeholder in the faint colour, the hint, no site row.
    const FacePiece* empty = text(1, QStringLiteral("Paste a link"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->role, FaceRole::placeholder);
    EXPECT_TRUE(text(1, QStringLiteral("Click twice to type a web address")));
    EXPECT_FALSE(item(1).face().action(LinkCardBody::kOpen));
    EXPECT_FALSE(hasSymbol(1, QStringLiteral("globe")));
    // "www." typed: the host without it, as title (ink) and in the site row.
    const QStringList hostTexts = item(2).face().texts();
    EXPECT_EQ(hostTexts.count(QStringLiteral("example.com")), 2) << hostTexts.join(" | ").toStdString();
    EXPECT_EQ(text(2, QStringLiteral("example.com"))->role, FaceRole::ink);
    EXPECT_TRUE(hasSymbol(2, QStringLiteral("globe")));
    EXPECT_FALSE(text(2, QStringLiteral("Click twice to type a web address")));
    ASSERT_TRUE(item(2).face().action(LinkCardBody::kOpen));
    EXPECT_EQ(item(2).face().action(LinkCardBody::kOpen)->help,
              QStringLiteral("Open https://www.example.com in your browser"));
    // The picture's shape is kept between 1.2 and 2.2.
    ASSERT_TRUE(pictureOf(3) && pictureOf(4));
    EXPECT_NEAR(pictureOf(3)->rect.width() / pictureOf(3)->rect.height(), 1.8, 0.01);
    EXPECT_NEAR(pictureOf(4)->rect.width() / pictureOf(4)->rect.height(), 1.2, 0.01);
    EXPECT_EQ(pictureOf(3)->rect.width(), 260);
    // The title stands below the picture.
    EXPECT_GT(text(3, QStringLiteral("Wide"))->rect.top(), pictureOf(3)->rect.bottom());
    // The play badge for a known video site (its "www." aside), not for another of its hosts.
    EXPECT_TRUE(hasSymbol(5, QStringLiteral("play.fill")));
    EXPECT_FALSE(hasSymbol(6, QStringLiteral("play.fill")));
    EXPECT_FALSE(hasSymbol(3, QStringLiteral("play.fill")));
}

// A card whose picture file is gone or holds no picture draws no picture area
// (no empty well): its title stands at the top. A good picture keeps its area.
TEST_F(LinkCardTest, APictureThatCannotBeLoadedLeavesNoAreaAndTheTitleAtTheTop) {
    FreeCard removed = linkCard(1, 100, QStringLiteral("Removed"), QStringLiteral("example.com/a"));
    removed.media = picture(1.8);
    FreeCard garbled = linkCard(2, 400, QStringLiteral("Garbled"), QStringLiteral("example.com/b"));
    garbled.media = picture(1.8, QByteArray("these are no picture's bytes"));
    FreeCard good = linkCard(3, 700, QStringLiteral("Good"), QStringLiteral("example.com/c"));
    good.media = picture(1.8);
    ASSERT_TRUE(QFile::remove(mediaPath(*removed.media)));
    open({removed, garbled, good});

    for (int n : {1, 2}) {
        EXPECT_TRUE(waitFor([&] { return pictureOf(n) == nullptr; })) << n;
        for (const FacePiece& piece : item(n).face().pieces)
            EXPECT_FALSE(piece.kind == FacePiece::Kind::box && piece.role == FaceRole::muted) << n;
        EXPECT_LT(text(n, n == 1 ? QStringLiteral("Removed") : QStringLiteral("Garbled"))->rect.top(), 20) << n;
    }
    EXPECT_TRUE(waitFor([&] { return model->pictures().pixelSize(good.media->file, true).has_value(); }));
    settle();
    ASSERT_TRUE(pictureOf(3));
    EXPECT_GT(text(3, QStringLiteral("Good"))->rect.top(), pictureOf(3)->rect.bottom());

    // A new preview's picture stored for the removed card: its area comes back.
    const MediaItem fresh(QUuid::createUuid(), model->storage()->saveMedia(pngBytes(), QStringLiteral("png")), 1.8,
                          std::nullopt, false);
    model->update(id(1), [&](Board& b) { b.free[0].media = fresh; });
    EXPECT_TRUE(waitFor([&] { return pictureOf(1) != nullptr; }));
    EXPECT_GT(text(1, QStringLiteral("Removed"))->rect.top(), pictureOf(1)->rect.bottom());
}

// A long title and description keep to their three lines inside the card: a
// word too long for a line (a pasted address's) goes on to the next one rather
// than running past the edge, and text that does not fit ends in "…".
TEST_F(LinkCardTest, ALongTitleAndDescriptionKeepToTheirLinesCutWithAMark) {
    const QString pasted = QStringLiteral("example.com/d/1AbCdEfGhIjKlMnOpQrStUvWxYz0123456789AbCdEfGhIjKlMnOpQrSt");
    FreeCard worded = linkCard(2, 400, QStringLiteral("A long title from a page that goes on and on for many words, more "
                                                      "than three lines can hold on a card of this width"),
                               QStringLiteral("example.com/page"));
    worded.text = QStringLiteral("A description long enough to run past its three lines on the card: more words, and more "
                                 "words, and more words after those.");
    open({linkCard(1, 100, pasted, QString()), worded});
    const struct {
        int card;
        QString text;
    } cases[] = {{1, pasted}, {2, worded.title}, {2, worded.text}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FacePiece* piece = text(c.card, c.text);
        ASSERT_TRUE(piece);
        const QStringList lines =
            FaceBuilder::shownText(piece->text, piece->font, piece->rect.width(), piece->maxLines).split(u'\n');
        const QFontMetricsF metrics(piece->font);
        EXPECT_EQ(lines.size(), 3);
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), piece->rect.width()) << line.toStdString();
        EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
        EXPECT_GE(piece->rect.height(), 3 * metrics.lineSpacing() - 1);
    }
    // Drawn so: the pasted address reaches its third line.
    const FacePiece& title = *text(1, pasted);
    const double line = QFontMetricsF(title.font).lineSpacing();
    const QRectF band = item(1).mapRectToScene(QRectF(title.rect.left(), title.rect.top() + 2 * line, title.rect.width(), line));
    QImage drawn(band.size().toSize() * 2, QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    canvas().boardScene().render(&painter, QRectF(drawn.rect()), band);
    painter.end();
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) ink += qGray(drawn.pixel(x, y)) < 128;
    EXPECT_GT(ink, 20);
}

// "Open" opens the card's address in the browser, on an editable board and on
// one that cannot be edited, which never asks for a preview.
TEST_F(LinkCardTest, OpenReachesTheBrowserAndAReadOnlyBoardNeverAsks) {
    OpenedLinks opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "read-only" : "editable");
        asked.clear();
        opened.urls.clear();
        open({linkCard(1, 100, QString(), QStringLiteral("www.example.com/plan")), linkCard(2, 400, QString(), QString())},
             away);
        EXPECT_EQ(asked.size(), away ? 0 : 1);
        EXPECT_EQ(text(2, QStringLiteral("Click twice to type a web address")) != nullptr, !away);
        const FacePiece* button = item(1).face().action(LinkCardBody::kOpen);
        ASSERT_TRUE(button);
        click(onItem(1, button->rect.center()));
        EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/plan"))});
        // The press opened the page and left the card as it was.
        EXPECT_FALSE(model->editing());
        if (away) continue;
        // The card menu opens it too (the keyboard's way); a card without an address has no such item.
        std::unique_ptr<QMenu> menu(canvas().cardMenu(id(1), &canvas()));
        ASSERT_TRUE(menu);
        QAction* openItem = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Open in Browser")) openItem = action;
        ASSERT_TRUE(openItem);
        openItem->trigger();
        EXPECT_EQ(opened.urls.size(), 2);
        std::unique_ptr<QMenu> emptyMenu(canvas().cardMenu(id(2), &canvas()));
        ASSERT_TRUE(emptyMenu);
        for (QAction* action : emptyMenu->actions()) EXPECT_NE(action->text(), QStringLiteral("Open in Browser"));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// An address carrying a user name and password, typed with or without its
// scheme: the card shows neither (not in its words, not in Open's tooltip),
// nothing is fetched for it, and Open still hands the browser the whole address.
TEST_F(LinkCardTest, AnAddressWithAPasswordNeverShowsIt) {
    OpenedLinks opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    open({linkCard(1, 100, QString(), QStringLiteral("https://ana:s3cret@example.com/plan")),
          linkCard(2, 400, QString(), QStringLiteral("ana:s3cret@www.example.org/reel"))});
    EXPECT_TRUE(asked.isEmpty());
    const struct {
        int card;
        const char* help;
        const char* whole;
    } cases[] = {{1, "Open https://example.com/plan in your browser", "https://ana:s3cret@example.com/plan"},
                 {2, "Open https://www.example.org/reel in your browser", "https://ana:s3cret@www.example.org/reel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        for (const FacePiece& piece : item(c.card).face().pieces) {
            EXPECT_FALSE(piece.text.contains(QStringLiteral("s3cret"))) << piece.text.toStdString();
            EXPECT_FALSE(piece.help.contains(QStringLiteral("s3cret"))) << piece.help.toStdString();
        }
        const FacePiece* button = item(c.card).face().action(LinkCardBody::kOpen);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->help.toStdString(), c.help);
        opened.urls.clear();
        click(onItem(c.card, button->rect.center()));
        EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QString::fromUtf8(c.whole))});
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// The Open button's tip names the whole address within the screen: a long
// one (a route or a signed link runs to thousands of characters) is broken
// over lines. It showed as one line tens of thousands of pixels wide, the
// address running off the screen.
TEST_F(LinkCardTest, TheOpenTipOfALongAddressKeepsToTheScreen) {
    const QString shortAddress = QStringLiteral("https://example.com/plan");
    const QString longAddress = QStringLiteral("https://maps.example.com/dir/") + QString(3000, u'q');
    open({linkCard(1, 100, QStringLiteral("Plan"), shortAddress), linkCard(2, 400, QStringLiteral("Route"), longAddress)});
    for (const auto& [card, address] : {std::pair{1, shortAddress}, std::pair{2, longAddress}}) {
        SCOPED_TRACE(card);
        QToolTip::hideText();
        const FacePiece* button = item(card).face().action(LinkCardBody::kOpen);
        ASSERT_TRUE(button);
        const QPoint at = onItem(card, button->rect.center());
        QTest::mouseMove(canvas().viewport(), at);
        settle();
        QHelpEvent help(QEvent::ToolTip, at, canvas().viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas().viewport(), &help);
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().remove(QChar(0x200B)), CardWords::openLinkHelp(address));
        const QWidget* tip = nullptr;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
        ASSERT_TRUE(tip);
        EXPECT_TRUE(tip->screen()->geometry().contains(tip->geometry()))
            << tip->width() << " wide on a screen " << tip->screen()->geometry().width() << " wide";
    }
    QToolTip::hideText();
}

// The canvas asks when a card shows and when typing in it ends; the spinner
// turns while the preview is fetched, and the preview lands on the face.
TEST_F(LinkCardTest, PreviewsAreAskedForAsCardsShowAndTypingEnds) {
    open({linkCard(1, 100, QStringLiteral("example.com"), QStringLiteral("https://example.com/a"))});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(), QUrl(QStringLiteral("https://example.com/a")));
    EXPECT_TRUE(model->links().fetchingPreview().count(id(1)));
    auto spinning = [&] {
        const auto& pieces = item(1).face().pieces;
        return std::any_of(pieces.begin(), pieces.end(),
                           [](const FacePiece& p) { return p.kind == FacePiece::Kind::spinner; });
    };
    EXPECT_TRUE(spinning());
    EXPECT_EQ(item(1).childItems().size(), 1);
    Outcome found;
    found.kind = Outcome::Kind::found;
    found.preview.title = QStringLiteral("Shoot plan");
    found.preview.description = QStringLiteral("Where we go first");
    answer(0, found);
    EXPECT_TRUE(waitFor([&] { return text(1, QStringLiteral("Shoot plan")) != nullptr; }));
    EXPECT_TRUE(text(1, QStringLiteral("Where we go first")));
    EXPECT_FALSE(spinning());
    EXPECT_TRUE(item(1).childItems().isEmpty());

    // Typing in the card asks nothing; the end of typing asks for the new address.
    model->setSelection(id(1));
    model->setEditing(id(1));
    settle();
    CardFields::write(*model, id(1), id(1), QStringLiteral("detail"), QStringLiteral("example.org/b"));
    settle();
    EXPECT_EQ(asked.size(), 1);
    model->setEditing(std::nullopt);
    settle();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.back(), QUrl(QStringLiteral("https://example.org/b")));
    answer(1, Outcome{Outcome::Kind::nothing, {}});
    EXPECT_TRUE(waitFor([&] { return model->links().fetchingPreview().empty(); }));
    // Drawn again with nothing new: nothing asked.
    model->setSelection(id(1));
    settle();
    EXPECT_EQ(asked.size(), 2);
}

// A preview asked for before the user began typing in the card (shown at start,
// or after its address was changed) lands while they type its title: what they
// typed, or the title they emptied, stays in the field and on the card, the
// caret where it was, and the rest of the preview lands all the same.
TEST_F(LinkCardTest, APreviewLandingWhileTheTitleIsTypedKeepsWhatWasTyped) {
    const struct {
        const char* name;
        bool fetchedBefore;
        QString typed;
    } cases[] = {{"first fetch, a title typed", false, QStringLiteral("Harbour recce")},
                 {"first fetch, the title emptied", false, QString()},
                 {"address changed, a title typed", true, QStringLiteral("Harbour recce")},
                 {"address changed, the title emptied", true, QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        waiting.clear();
        FreeCard card = linkCard(1, 100, QStringLiteral("example.com"), QStringLiteral("https://example.com/a"));
        if (c.fetchedBefore) {
            card.title = QStringLiteral("The old page");
            card.text = QStringLiteral("What the old page said");
            card.fetched = QStringLiteral("https://example.org/old");
        }
        open({card});
        ASSERT_EQ(asked.size(), 1);
        canvas().setFocus();
        model->setSelection(id(1));
        model->setEditing(id(1));
        settle();
        ASSERT_FALSE(canvas().boardScene().editors().empty());
        const FieldEditor& title = *canvas().boardScene().editors().front();
        ASSERT_EQ(title.field(), QStringLiteral("title"));
        QTest::keyClick(&canvas(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&canvas(), Qt::Key_Backspace);
        QTest::keyClicks(&canvas(), c.typed);
        settle();
        ASSERT_EQ(model->boardHandle(id(1))->free.front().title, c.typed);

        Outcome found;
        found.kind = Outcome::Kind::found;
        found.preview.title = QStringLiteral("Shoot plan");
        found.preview.description = QStringLiteral("Where we go first");
        answer(0, found);
        ASSERT_TRUE(waitFor([&] { return model->links().fetchingPreview().empty(); }));
        settle();
        const FreeCard& landed = model->boardHandle(id(1))->free.front();
        EXPECT_EQ(landed.fetched, QStringLiteral("https://example.com/a"));
        EXPECT_EQ(landed.text, QStringLiteral("Where we go first"));
        EXPECT_EQ(landed.title, c.typed);
        EXPECT_EQ(title.toPlainText(), c.typed);
        EXPECT_EQ(title.textCursor().position(), c.typed.size());
        QTest::keyClicks(&canvas(), QStringLiteral(" day"));
        settle();
        EXPECT_EQ(model->boardHandle(id(1))->free.front().title, c.typed + QStringLiteral(" day"));
        model->setEditing(std::nullopt);
        settle();
    }
}

// On a board away on another computer the link still opens from the keyboard:
// Tab picks the card, and its menu (the Menu key) offers "Open in Browser" and
// nothing that would change the board; a note there has no menu at all.
using AwayLinkCardTest = FreeCardTest;
TEST_F(AwayLinkCardTest, ALinkOnABoardAwayOpensFromTheKeyboard) {
    OpenedLinks opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    FreeCard link = freeCard(1, FreeKind::link, 100, 100);
    link.detail = QStringLiteral("www.example.com/plan");
    open({link, freeCard(2, FreeKind::note, 400, 100)}, {}, false);
    model->updateQuietly(id(1), [](Board& b) { b.away = BoardAway{Date::now()}; });
    settle();
    ASSERT_TRUE(model->isAway(id(1)));
    canvas().setFocus();
    QTest::keyClick(&canvas(), Qt::Key_Tab);
    ASSERT_EQ(model->selection(), id(1));
    const QStringList texts =
        menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }, QStringLiteral("Open in Browser"));
    EXPECT_EQ(texts, QStringList{QStringLiteral("Open in Browser")});
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/plan"))});
    QTest::keyClick(&canvas(), Qt::Key_Tab);
    ASSERT_EQ(model->selection(), id(2));
    EXPECT_TRUE(menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }).isEmpty());
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// A talent's profile on a board away opens as a link there does: from the
// card's menu (Tab, then the Menu key) and by a click on the handle.
TEST_F(AwayLinkCardTest, ATalentsProfileOnABoardAwayOpensFromTheKeyboardAndAClick) {
    OpenedLinks opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    open({freeCard(1, FreeKind::talent, 100, 100, QStringLiteral("@ana.m"))}, {}, false);
    model->updateQuietly(id(1), [](Board& b) { b.away = BoardAway{Date::now()}; });
    settle();
    ASSERT_TRUE(model->isAway(id(1)));
    const QUrl profile(QStringLiteral("https://www.instagram.com/ana.m/"));
    const QString openIt = QStringLiteral("Open their Instagram in your browser");
    canvas().setFocus();
    QTest::keyClick(&canvas(), Qt::Key_Tab);
    ASSERT_EQ(model->selection(), id(1));
    EXPECT_EQ(menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }, openIt), QStringList{openIt});
    EXPECT_EQ(opened.urls, QList<QUrl>{profile});
    press(1, QStringLiteral("openProfile"));
    EXPECT_EQ(opened.urls, QList<QUrl>({profile, profile}));
    EXPECT_EQ(model->boardHandle(id(1))->free.front().text, QStringLiteral("@ana.m")) << "nothing changed";
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

#include "LinkCardTests.moc"
