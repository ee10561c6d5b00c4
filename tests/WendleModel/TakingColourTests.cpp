// "Take colours": real picture files of a real store turned into swatch rows.
#include "Harness.h"
#include "HeldPicturePool.h"
#include "PictureFiles.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Pictures/BoardPictures.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QFileInfo>
#include <QPainter>

using namespace wendle;
using namespace WendleHarness;

namespace {

const QRgb kBands[] = {qRgb(200, 30, 30), qRgb(30, 160, 40), qRgb(20, 40, 200), qRgb(240, 220, 20), qRgb(90, 20, 120)};

// Equal horizontal bands of the first `n` colours, top to bottom.
QImage bands(int n) {
    QImage image(200, 50 * n, QImage::Format_RGB32);
    QPainter p(&image);
    for (int i = 0; i < n; ++i) p.fillRect(0, 50 * i, 200, 50, QColor(kBands[i]));
    return image;
}

class TakingColourTest : public ModelTest {
protected:
    // Board 1 with an image card at (100, 50), 300 wide, showing the picture;
    // the `others` beside it.
    MediaItem open(const QImage& picture, std::vector<Board> others = {}) {
        return open(PictureFiles::encoded(picture, "png"), "png", std::move(others));
    }
    MediaItem open(const QByteArray& file, const char* format, std::vector<Board> others = {}) {
        const MediaItem item(id(90), openStore()->saveMedia(file, format), 1, std::nullopt, false);
        Board b = board(1);
        b.free = {FreeCard(id(10), FreeKind::image, 100, 50, 300, {}, {}, {}, {}, item)};
        others.insert(others.begin(), b);
        storeBoards(others);
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
        model->setSelection(id(10));
        return item;
    }
    void take(const MediaItem& item, bool besideCard) {
        const auto card = besideCard ? std::optional<FreeCard>(model->board(id(1))->free[0]) : std::nullopt;
        const WendleModel::Task job = model->colours().takeColours(item, card, id(1));
        ASSERT_TRUE(waitFor([&] { return job.isFinished(); }));
    }
    std::vector<FreeCard> swatches() const {
        std::vector<FreeCard> out;
        for (const FreeCard& c : model->boardHandle(id(1))->free)
            if (c.kind == FreeKind::swatch) out.push_back(c);
        return out;
    }
};

QString hex(QRgb c) { return QColor(c).name(QColor::HexRgb).toUpper(); }

QString texts(const std::vector<FreeCard>& cards) {
    QStringList out;
    for (const FreeCard& c : cards) out << c.text;
    return out.join(u' ');
}

}  // namespace

// One flat colour gives one swatch, 30 right of the card and level with it;
// the new swatch becomes the pick.
TEST_F(TakingColourTest, AFlatPictureGivesOneSwatchBesideItsCard) {
    take(open(PictureFiles::flat(300, 200, qRgb(40, 120, 200))), true);
    const auto made = swatches();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].text, QStringLiteral("#2878C8"));
    EXPECT_EQ(made[0].x, 430);
    EXPECT_EQ(made[0].y, 50);
    EXPECT_EQ(made[0].width, 140);
    EXPECT_FALSE(model->selection());
    EXPECT_EQ(model->marked(), std::set<QUuid>{made[0].id});
}

// A photograph of a hundred million pixels or so, from a medium-format
// camera, gives its colours as a small one does: it is never read whole.
TEST_F(TakingColourTest, AVeryLargePhotographGivesItsColours) {
    QByteArray file;
    {
        QImage huge(8400, 8400, QImage::Format_RGB888);  // taken whole, more than the readers may hold
        QPainter p(&huge);
        p.fillRect(0, 0, 8400, 4200, QColor(kBands[0]));
        p.fillRect(0, 4200, 8400, 4200, QColor(kBands[2]));
        p.end();
        file = PictureFiles::encoded(huge, "jpg");
    }
    take(open(file, "jpg"), true);
    EXPECT_EQ(swatches().size(), 2u) << texts(swatches()).toStdString();
}

// Five equal bands give five swatches, one per band, 154 apart, each above
// the ones before; one Undo removes them all.
TEST_F(TakingColourTest, FiveBandsGiveFiveSwatchesInOneUndoStep) {
    take(open(bands(5)), true);
    const auto made = swatches();
    ASSERT_EQ(made.size(), 5u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].x, 430 + 154 * double(i));
        if (i) {
            EXPECT_GT(*made[i].z, *made[i - 1].z);
        }
    }
    // Each band has its swatch; the blended rows where bands meet may pull a
    // colour a little off its band.
    for (QRgb band : kBands) {
        const QColor want(band);
        const auto near = std::count_if(made.begin(), made.end(), [&](const FreeCard& c) {
            const QColor got(c.text);
            return std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue()) < 40;
        });
        EXPECT_EQ(near, 1) << hex(band).toStdString() << " among " << texts(made).toStdString();
    }
    model->undo();
    EXPECT_TRUE(swatches().empty());
}

// Without a card the row is centred on the view's middle, 80 above it.
TEST_F(TakingColourTest, WithoutACardTheRowCentresOnTheView) {
    const MediaItem item = open(bands(3));
    model->setCamera({1000, 600});
    take(item, false);
    const auto made = swatches();
    ASSERT_EQ(made.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i].x, 769 + 154 * double(i));
        EXPECT_EQ(made[i].y, 520);
    }
}

// A picture that cannot be read changes nothing: no cards, no pick change, no undo step.
TEST_F(TakingColourTest, AnUnreadablePictureChangesNothing) {
    open(PictureFiles::flat(10, 10));
    const MediaItem gone(id(91), QStringLiteral("gone.png"), 1, std::nullopt, false);
    take(gone, true);
    EXPECT_TRUE(swatches().empty());
    EXPECT_EQ(model->selection(), id(10));
    EXPECT_FALSE(model->canUndo());
}

// A picture that carries another colour space than sRGB (a PNG with a Display
// P3 profile) gives its colours as sRGB shows them, not its raw numbers.
TEST_F(TakingColourTest, APictureInAnotherColourSpaceGivesItsColoursInSRGB) {
    QImage wide = PictureFiles::flat(120, 80, qRgb(60, 150, 90));
    wide.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QColor seen = wide.colorSpace().transformationToColorSpace(QColorSpace(QColorSpace::SRgb)).map(QColor(60, 150, 90));
    ASSERT_NE(seen.name(), QColor(60, 150, 90).name());  // the two spaces differ for this colour
    ASSERT_TRUE(QImage::fromData(PictureFiles::encoded(wide, "png")).colorSpace().isValid());  // the file keeps its profile
    take(open(wide), true);
    const auto made = swatches();
    ASSERT_EQ(made.size(), 1u);
    const QColor got(made[0].text);
    EXPECT_NEAR(got.red(), seen.red(), 1);
    EXPECT_NEAR(got.green(), seen.green(), 1);
    EXPECT_NEAR(got.blue(), seen.blue(), 1);
}

// The new swatches are what Delete takes next: a section or shot picked
// while the colours were read is let go, not deleted in their place.
TEST_F(TakingColourTest, NewSwatchesLetGoOfAPickedSectionOrShot) {
    const MediaItem item = open(bands(2));
    const auto picks = sectionAndShotToPick(id(1));
    for (const auto& [what, pick] : picks) {
        SCOPED_TRACE(what);
        pick();
        take(item, true);
        ASSERT_EQ(swatches().size(), 2u);
        ASSERT_EQ(model->marked().size(), 2u);
        EXPECT_FALSE(model->pickedSection());
        EXPECT_FALSE(model->pickedShot());
        model->picking().deletePicked(id(1));
        EXPECT_TRUE(swatches().empty());
        EXPECT_EQ(model->board(id(1))->sections.size(), 1u);
        EXPECT_EQ(model->board(id(1))->shots().size(), 1u);
    }
}

// Colours still being read when the user opens another board land on their
// own board, and leave alone the note being typed in on the board in front.
TEST_F(TakingColourTest, ColoursLandingAfterTheUserLeftLeaveThePicksThereAlone) {
    Board other = board(2);
    other.free = {FreeCard(id(20), FreeKind::note, 100, 100)};
    const MediaItem item = open(bands(2), {other});
    auto held = std::make_unique<HeldPicturePool>();  // the picture is not read yet
    const WendleModel::Task job = model->colours().takeColours(item, model->board(id(1))->free[0], id(1));
    model->setScreen(WendleModel::Screen::board(id(2)));
    model->setEditing(id(20));
    model->setMarked({id(20)});
    held->release();
    ASSERT_TRUE(waitFor([&] { return job.isFinished(); }));
    EXPECT_EQ(swatches().size(), 2u) << "the row is on the picture's board";
    EXPECT_EQ(model->editing(), id(20)) << "the note being typed in stays in hand";
    EXPECT_EQ(model->marked(), std::set<QUuid>{id(20)});
}

// Typing on the board in front goes on as one undo step while colours land
// on a board of another project; on a board of its own project the row is a
// step between the typing before and after it, and Undo goes back through
// each exactly.
TEST_F(TakingColourTest, ColoursLandingOnALeftBoardSplitTheTypingOnlyInItsProject) {
    for (const bool sameProject : {false, true}) {
        SCOPED_TRACE(sameProject ? "same project" : "another project");
        model.reset();
        Board other = sameProject ? board(2, 1) : board(2);
        other.free = {FreeCard(id(20), FreeKind::note, 100, 100)};
        const MediaItem item = open(bands(2), {other});
        auto held = std::make_unique<HeldPicturePool>();
        const WendleModel::Task job = model->colours().takeColours(item, model->board(id(1))->free[0], id(1));
        model->setScreen(WendleModel::Screen::board(id(2)));
        model->setIsTyping([] { return true; });
        model->setEditing(id(20));
        const auto type = [&](const char* text) {
            model->update(id(2), [&](Board& b) { b.free[0].text = QString::fromLatin1(text); });
        };
        const auto note = [&] { return model->board(id(2))->free[0].text; };
        const std::size_t before = undoSteps(*model, model->currentScope());
        type("Pier");
        held->release();
        ASSERT_TRUE(waitFor([&] { return job.isFinished(); }));
        ASSERT_EQ(swatches().size(), 2u);
        type("Pier at dawn");
        model->setIsTyping({});
        if (!sameProject) {
            EXPECT_EQ(undoSteps(*model, model->currentScope()), before + 1) << "the typing is one step";
            model->undo();
            EXPECT_EQ(note(), QString());
            EXPECT_EQ(swatches().size(), 2u) << "the other project's row stays";
            continue;
        }
        EXPECT_EQ(undoSteps(*model, model->currentScope()), before + 3);
        model->undo();
        EXPECT_EQ(note(), QStringLiteral("Pier")) << "the typing after the row";
        EXPECT_EQ(swatches().size(), 2u);
        model->undo();
        EXPECT_EQ(note(), QStringLiteral("Pier")) << "the row, the typing before it kept";
        EXPECT_TRUE(swatches().empty());
        model->undo();
        EXPECT_EQ(note(), QString());
    }
}

// The rule that keeps typing one step across another project's landing never
// splits the user's own typing: typing in one project and then in another
// makes one step in each, however many keys each takes.
TEST_F(TakingColourTest, TypingInOneProjectThenAnotherIsOneStepInEach) {
    Board first = board(2);
    first.free = {FreeCard(id(20), FreeKind::note, 100, 100)};
    Board other = board(3);
    other.free = {FreeCard(id(30), FreeKind::note, 100, 100)};
    open(bands(2), {first, other});
    model->setIsTyping([] { return true; });
    const auto typeOn = [&](int board, const char* text) {
        model->update(id(board), [&](Board& b) { b.free[0].text = QString::fromLatin1(text); });
    };
    model->setScreen(WendleModel::Screen::board(id(2)));
    model->setEditing(id(20));
    const std::size_t firstBefore = undoSteps(*model, model->currentScope());
    typeOn(2, "P");
    typeOn(2, "Pi");
    EXPECT_EQ(undoSteps(*model, model->currentScope()), firstBefore + 1);
    model->setScreen(WendleModel::Screen::board(id(3)));
    model->setEditing(id(30));
    const std::size_t otherBefore = undoSteps(*model, model->currentScope());
    for (const char* text : {"D", "Da", "Daw", "Dawn"}) typeOn(3, text);
    model->setIsTyping({});
    EXPECT_EQ(undoSteps(*model, model->currentScope()), otherBefore + 1) << "each key was a step of its own";
    model->undo();
    EXPECT_EQ(model->board(id(3))->free[0].text, QString());
    EXPECT_EQ(model->board(id(2))->free[0].text, QStringLiteral("Pi"));
}

// A row without a card near the board's top-left corner still lies on the
// canvas: the board moves right and down under it, and the view with it.
TEST_F(TakingColourTest, ARowNearTheCornerStaysOnTheCanvas) {
    const MediaItem item = open(bands(3));
    model->setCamera({100, 50});
    take(item, false);
    const auto made = swatches();
    ASSERT_EQ(made.size(), 3u);
    const Point camera = model->camera();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(made[i].x, 0);
        EXPECT_GE(made[i].y, 0);
        EXPECT_EQ(made[i].x - camera.x, -231 + 154 * double(i)) << "still centred on the view";
        EXPECT_EQ(made[i].y - camera.y, -80);
    }
    EXPECT_EQ(model->marked().size(), 3u);
    model->undo();
    EXPECT_TRUE(swatches().empty());
}

// A picture just pasted gives its colours before its file is there: they are
// read from its bytes still being written (here written to another store, so
// the board's never has the file while the colours are taken).
TEST_F(TakingColourTest, APictureStillBeingWrittenGivesItsColours) {
    open(PictureFiles::flat(10, 10));
    const QString name = QStringLiteral("pasted.png");
    const auto elsewhere = std::make_shared<Storage>(dir.path() + "/elsewhere", dir.path());
    model->pictures().pasted().store(elsewhere, {{name, PictureFiles::encoded(bands(2), "png")}}, model.get(),
                                     [](const std::set<QString>&) {});
    ASSERT_FALSE(QFileInfo::exists(openStore()->url(name)));
    take(MediaItem(id(91), name, 1, std::nullopt, false), true);
    EXPECT_EQ(swatches().size(), 2u);
    ASSERT_TRUE(waitFor([&] { return !model->pictures().pasted().busy(); }));
}
