// The buttons on free cards' faces on the board screen over a real model and
// store, offscreen: ticks, added items and profiles, the help they show, the
// swatch's colour panel and a video card leaving the board.
#include "FreeCardTest.h"

#include "WendleUI/Canvas/CardFields.h"
#include "WendleUI/Canvas/CardMenu.h"

#include <QDesktopServices>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Catches the web addresses the cards open instead of a browser.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

TEST_F(FreeCardTest, FaceButtonsTickRowsAddItemsAndOpenOnlyProfiles) {
    FreeCard list = freeCard(1, FreeKind::list, 100, 100);
    list.items = {ListItem{QStringLiteral("Tape"), false}};
    FreeCard talent = freeCard(2, FreeKind::talent, 400, 100, QStringLiteral("@ana.m"));
    FreeCard bad = freeCard(3, FreeKind::talent, 700, 100, QStringLiteral("javascript:alert(1)"));
    open({list, talent, bad});
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("javascript"), &opened, "open");
    press(1, QStringLiteral("tick"));
    EXPECT_TRUE(card(1)->items[0].done);
    press(1, QStringLiteral("addItem"));
    EXPECT_EQ(card(1)->items.size(), 2u);
    EXPECT_EQ(model->editing(), id(1));
    press(2, QStringLiteral("openProfile"));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.instagram.com/ana.m/"))});
    EXPECT_FALSE(canvas().boardScene().cardItem(id(3))->face().action(QStringLiteral("openProfile")));
    // The keyboard alone: the picked talent's menu opens the profile; a text
    // that is no handle offers nothing to open.
    const QString openIt = QStringLiteral("Open their Instagram in your browser");
    canvas().setFocus();
    QTest::keyClick(&canvas(), Qt::Key_Escape);
    model->setSelection(id(2));
    settle();
    EXPECT_TRUE(menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }, openIt).contains(openIt));
    EXPECT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls.back(), QUrl(QStringLiteral("https://www.instagram.com/ana.m/")));
    model->setSelection(id(3));
    settle();
    EXPECT_FALSE(menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_F10, Qt::ShiftModifier); }).contains(openIt));
    EXPECT_EQ(opened.urls.size(), 2);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("javascript"));

    // A tick on a row past the end (an undo in between) writes nothing.
    const std::size_t steps = undoSteps(*model, 1);
    CardFields::tickItem(*model, id(1), id(1), 5, true);
    CardFields::writeItem(*model, id(1), id(1), 5, QStringLiteral("Gone"));
    EXPECT_EQ(undoSteps(*model, 1), steps);
    EXPECT_EQ(card(1)->items.size(), 2u);
}

// What is typed after "Add item" fills the row just added, whether the list
// was being typed in or not; its title stays as it was.
TEST_F(FreeCardTest, TypingAfterAddItemFillsTheNewRow) {
    FreeCard list = freeCard(1, FreeKind::list, 100, 100);
    list.title = QStringLiteral("To do");
    list.items = {ListItem{QStringLiteral("Tape"), false}};
    open({list});
    canvas().setFocus();
    // Types after a row was added: the rows so far, the title untouched.
    const auto typed = [&](const QString& words, const QStringList& rows) {
        ASSERT_EQ(model->editing(), id(1));
        QTest::keyClicks(&canvas(), words);
        settle();
        QStringList shown;
        for (const ListItem& item : card(1)->items) shown << item.text;
        EXPECT_EQ(shown, rows);
        EXPECT_EQ(card(1)->title, QStringLiteral("To do"));
    };
    press(1, QStringLiteral("addItem"));
    typed(QStringLiteral("Milk"), {QStringLiteral("Tape"), QStringLiteral("Milk")});
    // Already being typed in: the next row takes the keyboard from the one before.
    press(1, QStringLiteral("addItem"));
    typed(QStringLiteral("Rope"), {QStringLiteral("Tape"), QStringLiteral("Milk"), QStringLiteral("Rope")});
    // The keyboard alone: the picked list's menu adds the row.
    QTest::keyClick(&canvas(), Qt::Key_Escape);
    settle();
    click(over(1));
    ASSERT_EQ(model->selection(), id(1));
    menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }, QStringLiteral("Add item"));
    typed(QStringLiteral("Sand"),
          {QStringLiteral("Tape"), QStringLiteral("Milk"), QStringLiteral("Rope"), QStringLiteral("Sand")});
}

// The keyboard alone: the picked list's menu names each row as its face
// does and flips the row's tick, one undo step each.
TEST_F(FreeCardTest, AListsMenuTicksItsRows) {
    FreeCard list = freeCard(1, FreeKind::list, 100, 100);
    list.items = {ListItem{QStringLiteral("Tape"), false}, ListItem{QString(), true}, ListItem{QStringLiteral("R&D"), false}};
    open({list});
    canvas().setFocus();
    click(over(1));
    ASSERT_EQ(model->selection(), id(1));
    const QStringList texts = menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }, QStringLiteral("Tape"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Item")));
    EXPECT_TRUE(texts.contains(QStringLiteral("R&&D")));
    EXPECT_TRUE(card(1)->items[0].done);
    menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_F10, Qt::ShiftModifier); }, QStringLiteral("Item"));
    EXPECT_FALSE(card(1)->items[1].done);
    EXPECT_FALSE(card(1)->items[2].done);
    model->undo();
    EXPECT_TRUE(card(1)->items[1].done);
    EXPECT_TRUE(card(1)->items[0].done);
}

// A very long row is cut short in the menu, which keeps a menu's width; its
// entry still ticks that row.
TEST_F(FreeCardTest, AListsMenuCutsALongRowShort) {
    const QString whole = QStringLiteral("Gaffer tape, ") + QStringLiteral("sandbags and C-stands, ").repeated(30) +
                          QStringLiteral("and the & spare batteries");
    FreeCard list = freeCard(1, FreeKind::list, 100, 100);
    list.items = {ListItem{QStringLiteral("Tape"), false}, ListItem{whole, false}};
    open({list});
    canvas().setFocus();
    click(over(1));
    ASSERT_EQ(model->selection(), id(1));
    int menuWidth = 0;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        menuWidth = menu->width();
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QStringLiteral("Gaffer tape"))) {
                shown = a->text();
                menu->setActiveAction(a);
            }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(&canvas(), Qt::Key_Menu);
    ASSERT_TRUE(waitFor([&] { return card(1)->items[1].done; })) << "the cut entry ticks its row";
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LT(shown.size(), whole.size() / 4);
    EXPECT_GT(menuWidth, 0);
    EXPECT_LE(menuWidth, CardMenu::kRowRoom + 200) << "the menu stretched with the row";
    EXPECT_FALSE(card(1)->items[0].done);
}

// Face buttons and the resize handle say what they do while the pointer rests on them.
TEST_F(FreeCardTest, FaceButtonsAndTheHandleTellWhatTheyDo) {
    FreeCard linked = freeCard(3, FreeKind::shot, 700, 100);
    linked.shot = id(70);
    open({freeCard(1, FreeKind::swatch, 100, 100, QStringLiteral("#1A2B3C")),
          freeCard(2, FreeKind::talent, 400, 100, QStringLiteral("@ana.m")), linked,
          freeCard(4, FreeKind::shot, 100, 500), freeCard(5, FreeKind::heading, 400, 600)});
    Shot shot = Board::blankShot();
    shot.id = id(70);
    model->update(id(1), [&](Board& b) { b.scenes = {ShotScene{QUuid::createUuid(), {}, {}, {}, {shot}}}; });
    model->setSelection(id(1));
    settle();
    const auto helpOf = [&](int n, const QString& action) {
        const CardItem* item = canvas().boardScene().cardItem(id(n));
        const FacePiece* piece = item->face().action(action);
        return piece ? item->helpAt(piece->rect.center()) : QStringLiteral("(none)");
    };
    const struct {
        int card;
        const char* action;
        const char* help;
    } table[] = {{1, "sampleColour", "Pick a colour from the screen"}, {1, "chooseColour", "Choose a colour"},
                 {2, "openProfile", "Open their Instagram in your browser"}, {3, "openShotList", "Open the shot list"},
                 {3, "toggleShot", "Mark shot"}, {4, "openShotList", "On the shot list"}};
    for (const auto& row : table)
        EXPECT_EQ(helpOf(row.card, QString::fromLatin1(row.action)), QString::fromUtf8(row.help)) << row.action;
    // Resting the pointer on a button shows its help.
    CardItem* talent = canvas().boardScene().cardItem(id(2));
    const QPoint link = onItem(2, talent->face().action(QStringLiteral("openProfile"))->rect.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(link), canvas().viewport()->mapToGlobal(QPointF(link)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas().viewport(), &move);
    settle();
    EXPECT_EQ(talent->toolTip(), QStringLiteral("Open their Instagram in your browser"));
    // The handle: wider or taller for a talent card, only wider for a heading.
    for (const auto& [n, help] : {std::pair{2, "Drag to make it wider or taller"}, {5, "Drag to make it wider"}}) {
        model->setSelection(id(n));
        settle();
        const CardItem* item = canvas().boardScene().cardItem(id(n));
        EXPECT_EQ(item->helpAt(QPointF(item->card().width, item->laidOutHeight())), QString::fromLatin1(help)) << n;
    }
    // Without a screen sampler the eyedropper is not there.
    CardHooks hooks;
    hooks.chooseColour = [](const QUuid&, const QUuid&) {};
    canvas().setCardHooks(hooks);
    model->setSelection(id(1));
    settle();
    EXPECT_EQ(helpOf(1, QStringLiteral("sampleColour")), QStringLiteral("(none)"));
    EXPECT_EQ(helpOf(1, QStringLiteral("chooseColour")), QStringLiteral("Choose a colour"));
}

// A linked shot card's tick is reached from the keyboard too: its menu ticks
// the shot, and then offers to take the tick back, as the tick's help says.
TEST_F(FreeCardTest, AShotCardsTickIsInItsMenu) {
    FreeCard linked = freeCard(1, FreeKind::shot, 100, 100);
    linked.shot = id(70);
    open({linked, freeCard(2, FreeKind::shot, 400, 100)});
    Shot shot = Board::blankShot();
    shot.id = id(70);
    model->update(id(1), [&](Board& b) { b.scenes = {ShotScene{QUuid::createUuid(), {}, {}, {}, {shot}}}; });
    canvas().setFocus();
    model->setSelection(id(1));
    settle();
    const QString markShot = QStringLiteral("Mark shot"), markNotShot = QStringLiteral("Mark not shot");
    EXPECT_TRUE(menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }, markShot).contains(markShot));
    EXPECT_TRUE(shown().shots().front().done);
    const CardItem* item = canvas().boardScene().cardItem(id(1));
    EXPECT_EQ(item->helpAt(item->face().action(QStringLiteral("toggleShot"))->rect.center()), markNotShot);
    EXPECT_TRUE(menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }, markNotShot).contains(markNotShot));
    EXPECT_FALSE(shown().shots().front().done);
    // A shot card on no shot has no tick to offer.
    model->setSelection(id(2));
    settle();
    const QStringList unlinked = menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); });
    EXPECT_TRUE(unlinked.contains(QStringLiteral("Delete")));
    EXPECT_FALSE(unlinked.contains(markShot));
}

// The swatch's buttons and the Colour tool open the shared colour panel on
// the swatch, whose colours stream into the card.
TEST_F(FreeCardTest, SwatchButtonsAndTheColourToolOpenTheSharedPanel) {
    open({freeCard(1, FreeKind::swatch, 100, 100)}, {}, false);
    std::vector<ColourRequest> asked;
    model->colours().setColourHooks(ColourHooks{[&](ColourRequest request) { asked.push_back(std::move(request)); }, {}});
    press(1, QStringLiteral("chooseColour"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().title, QStringLiteral("Colour"));
    asked.back().change(QStringLiteral("#FF0000"));
    EXPECT_EQ(card(1)->text, QStringLiteral("#FF0000"));
    // Picked, its corner button opens the panel at the card's colour; the
    // eyedropper shows only where a screen sampler answers.
    model->setSelection(id(1));
    settle();
    const bool sampler = screenSamplerAnswers();
    const CardFace& face = canvas().boardScene().cardItem(id(1))->face();
    EXPECT_EQ(face.action(QStringLiteral("sampleColour")) != nullptr, sampler);
    press(1, QStringLiteral("chooseColour"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().colour, QStringLiteral("#FF0000"));
    // The Colour tool dropped on the board adds a swatch there and opens the panel on it.
    QMimeData data;
    data.setText(QStringLiteral("veskar-wendle-tool:swatch"));
    QWidget* port = canvas().viewport();
    QDragEnterEvent enter(QPoint(600, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &enter);
    QDropEvent dropped(QPointF(600, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &dropped);
    settle();
    ASSERT_EQ(shown().free.size(), 2u);
    ASSERT_EQ(asked.size(), 3u);
    asked.back().change(QStringLiteral("#00FF00"));
    EXPECT_EQ(shown().free.back().text, QStringLiteral("#00FF00"));
    // The keyboard alone: the picked swatch's menu opens the panel on it.
    model->setSelection(id(1));
    settle();
    canvas().setFocus();
    menuTexts([&] { QTest::keyClick(&canvas(), Qt::Key_Menu); }, QStringLiteral("Choose a colour"));
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked.back().colour, QStringLiteral("#FF0000"));
    asked.back().change(QStringLiteral("#0000FF"));
    EXPECT_EQ(card(1)->text, QStringLiteral("#0000FF"));
}

// A picked video card offers to leave the board; its file stays, and the
// marked cards go with it only when it is one of them.
TEST_F(FreeCardTest, APickedVideoLeavesTheBoardAndItsFileStays) {
    QTemporaryDir folder;
    const QString film = folder.filePath(QStringLiteral("dawn.mov"));
    QFile file(film);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a film");
    file.close();
    for (const bool videoIsMarked : {false, true}) {
        SCOPED_TRACE(videoIsMarked);
        FreeCard video = freeCard(1, FreeKind::video, 100, 100);
        video.video = HeroVideo{film, QStringLiteral("dawn.mov"), 12, 16.0 / 9.0, {}};
        open({video, freeCard(2, FreeKind::note, 500, 100), freeCard(3, FreeKind::note, 800, 100)});
        EXPECT_FALSE(canvas().boardScene().cardItem(id(1))->face().action(QStringLiteral("removeVideo")));
        model->setSelection(id(1));
        model->setMarked(videoIsMarked ? std::set<QUuid>{id(1), id(2)} : std::set<QUuid>{id(2), id(3)});
        settle();
        const CardItem* item = canvas().boardScene().cardItem(id(1));
        const FacePiece* remove = item->face().action(QStringLiteral("removeVideo"));
        ASSERT_TRUE(remove);
        EXPECT_EQ(item->helpAt(remove->rect.center()), QStringLiteral("Take the video off the board (the file isn't touched)"));
        press(1, QStringLiteral("removeVideo"));
        EXPECT_FALSE(card(1));
        EXPECT_EQ(card(2) == nullptr, videoIsMarked);
        EXPECT_TRUE(card(3));
        EXPECT_TRUE(QFileInfo::exists(film));
    }
}

#include "CardFaceButtonsTests.moc"
