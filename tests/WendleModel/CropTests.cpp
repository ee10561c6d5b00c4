// Crop-and-turn: the crop box rules, the sheet's working state, and the edits
// stored on real boards of a real store with real picture files.
#include "Harness.h"
#include "PictureFiles.h"

#include "WendleCore/Layout/CropEditing.h"
#include "WendleModel/Pictures/PictureReading.h"

#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

std::vector<double> numbers(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// A pipe standing in for a picture file, so that a read of it is held in its
// open until the pipe is let go (there it holds none of the picture readers'
// locks, which a read waiting for bytes would). Letting go opens the pipe for reading and writing, which never
// waits, writes the bytes through it and leaves a plain file holding them in
// its place before closing it: a read waiting in its open gets the bytes and
// the end of the file, and one that opens later finds the plain file. However
// the test ends, no read waits on it for ever.
class HeldPipe {
public:
    explicit HeldPipe(const QString& path) : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
    }
    ~HeldPipe() { letGo({}); }
    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;

    bool made() const { return made_; }
    // False when the bytes could not all be given; the pipe is let go anyway.
    bool letGo(const QByteArray& bytes) {
        if (!made_) return false;
        made_ = false;
        const int fd = ::open(path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // Not blocking: bytes beyond the pipe's room fail the test, never hang it.
        const bool written = fd >= 0 && ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
        const QByteArray plain = path_ + ".plain";
        QFile file(QFile::decodeName(plain));
        const bool kept = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        file.close();
        const bool moved = ::rename(plain.constData(), path_.constData()) == 0;
        if (fd >= 0) ::close(fd);
        return written && kept && moved;
    }

private:
    QByteArray path_;
    bool made_ = false;
};

class CropTest : public ModelTest {
protected:
    // Board 1: a picture section holding `item` (twice when asked) and two
    // image cards showing it.
    void open(const MediaItem& item, bool twiceInSection = false) {
        Board b = board(1);
        BoardSection s(id(20), SectionKind::references, "References");
        s.items = {item, MediaItem(id(91), item.file, 1, std::nullopt, false)};
        if (twiceInSection) s.items.push_back(item);
        b.sections = {s};
        b.free = {FreeCard(id(10), FreeKind::image, 0, 2000, std::nullopt, {}, {}, {}, {}, item),
                  FreeCard(id(11), FreeKind::note, 400, 2000),
                  FreeCard(id(12), FreeKind::image, 800, 2000, std::nullopt, {}, {}, {}, {}, item)};
        storeBoards({b});
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
    }
    void setEdits(std::optional<PictureEdits> edits, const QUuid& picture = id(90)) {
        const WendleModel::Task job = model->pictures().setEdits(std::move(edits), picture, id(1));
        EXPECT_TRUE(waitFor([&] { return job.isFinished(); }));
    }
    // Every copy of picture 90 on board 1: section items first, then cards.
    std::vector<MediaItem> copies() const {
        std::vector<MediaItem> out;
        const auto b = model->boardHandle(id(1));
        for (const MediaItem& m : b->sections[0].items)
            if (m.id == id(90)) out.push_back(m);
        for (const FreeCard& c : b->free)
            if (c.media && c.media->id == id(90)) out.push_back(*c.media);
        return out;
    }
    QString storedPicture(int w, int h) { return openStore()->saveMedia(PictureFiles::encoded(PictureFiles::flat(w, h), "png"), "png"); }
};

}  // namespace

// The box rules and the sheet's state, and the aspect a picture has before
// its edits, each case a list of numbers against the expected list.
TEST_F(CropTest, CropBoxAndAspectTable) {
    makeModel();
    const QSizeF shown(640, 440);
    const QString turnedPath = dir.filePath(QStringLiteral("turned.jpg"));
    PictureFiles::withOrientation(PictureFiles::flat(400, 300), turnedPath, 6);
    const QString plainPath = dir.filePath(QStringLiteral("plain.jpg"));
    PictureFiles::withOrientation(PictureFiles::flat(400, 300), plainPath, 1);
    const MediaItem missing(id(90), QStringLiteral("gone.jpg"), 0.5, std::nullopt, false);

    auto editing = [](bool shotFrame, std::optional<PictureEdits> stored, QSizeF pixels) {
        CropEditing e(shotFrame);
        e.load(stored, pixels);
        return e;
    };
    auto frameChoiceFor = [&](double w, double h) {  // a stored crop of w × h pixels on a 4000 × 3000 picture
        const CropEditing e = editing(true, PictureEdits(0, false, std::vector<double>{0.1, 0.1, w / 4000, h / 3000}), {4000, 3000});
        return std::vector<double>{e.ratio().value_or(-1), double(e.chosenIndex())};
    };
    const struct {
        const char* what;
        std::function<std::vector<double>()> actual;
        std::vector<double> expected;
    } cases[] = {
        {"4000 × 3000 at 1:1", [&] { CropEditing e = editing(false, {}, {4000, 3000}); e.setRatio(1.0); return numbers(e.crop()); },
         {0.125, 0, 0.75, 1}},
        {"Free after 1:1 keeps the box", [&] { CropEditing e = editing(false, {}, {4000, 3000}); e.setRatio(1.0); e.setRatio(std::nullopt); return numbers(e.crop()); },
         {0.125, 0, 0.75, 1}},
        {"bottom right corner far past the picture at 1:1",
         [&] { return numbers(CropBox::cornerDragged(3, Rect(0.5, 0, 0.2, 0.2), {5000, 5000}, shown, {4000, 3000}, 1.0)); },
         {0.5, 0, 0.5, 2.0 / 3}},
        {"9:16 beside the anchor at (0.9, 0), dragged to (0.2, 1)",
         [&] { return numbers(CropBox::cornerDragged(3, Rect(0.9, 0, 0.05, 0.1), {-0.75 * 640, 0.9 * 440}, shown, {4000, 2000}, 0.5625)); },
         {0.9, 0, 0.1, 0.1 * 2 / 0.5625}},
        {"the same drag without a fixed aspect",
         [&] { return numbers(CropBox::cornerDragged(3, Rect(0.9, 0, 0.05, 0.1), {-0.75 * 640, 0.9 * 440}, shown, {4000, 2000}, {})); },
         {0.9, 0, 0.1, 1}},
        {"a corner dragged onto the fixed corner",
         [&] { return numbers(CropBox::cornerDragged(0, Rect(0.2, 0.2, 0.5, 0.5), {0.5 * 640, 0.5 * 440}, shown, {4000, 3000}, {})); },
         {0.7 - 0.04, 0.7 - 0.04, 0.04, 0.04}},
        {"a box moved past the edge stops there, its size kept",
         [&] { return numbers(CropBox::moved(Rect(0.2, 0.3, 0.5, 0.4), {1000, -1000}, shown)); }, {0.5, 0, 0.5, 0.4}},
        {"turning left from 0", [&] { CropEditing e = editing(false, {}, {4000, 3000}); e.turn(-1); auto n = numbers(e.crop()); n.insert(n.begin(), e.turns()); return n; },
         {3, 0, 0, 1, 1}},
        {"a box at x 0.0005 counts as the whole picture",
         [&] { return std::vector<double>{double(editing(false, PictureEdits(0, false, std::vector<double>{0.0005, 0, 0.9995, 1}), {400, 300}).edits().isNone())}; },
         {1}},
        {"a whole shot frame still stores four numbers",
         [&] { return *editing(true, PictureEdits(0, false, std::vector<double>{0, 0, 1, 1}), {400, 300}).edits().crop; }, {0, 0, 1, 1}},
        {"a stored 1200 × 1500 crop opens at 4:5", [&] { return frameChoiceFor(1200, 1500); }, {0.8, 0}},
        {"a stored 1000 × 1000 crop opens at 1:1", [&] { return frameChoiceFor(1000, 1000); }, {1, 4}},
        {"a stored 1000 × 700 crop opens at Free", [&] { return frameChoiceFor(1000, 700); }, {-1, 6}},
        {"an upright shot frame without a crop starts at a centred 4:5",
         [&] { const CropEditing e = editing(true, {}, {3000, 4000}); auto n = numbers(e.crop()); n.push_back(*e.ratio()); return n; },
         {0, (1 - 0.9375) / 2, 1, 0.9375, 0.8}},
        {"orientation 6 turns 400 × 300 upright", [&] { return std::vector<double>{PictureReading::naturalAspect(missing, turnedPath)}; }, {0.75}},
        {"orientation 1 keeps it", [&] { return std::vector<double>{PictureReading::naturalAspect(missing, plainPath)}; }, {4.0 / 3}},
        {"a missing file turned twice is back at its first shape",
         [&] {
             MediaItem m = missing;
             const double once = PictureEdits(1, false, {}).aspect(PictureReading::naturalAspect(m, dir.filePath("gone.jpg")));
             m.edits = PictureEdits(1, false, {});
             m.aspect = once;
             return std::vector<double>{once, PictureEdits(2, false, {}).aspect(PictureReading::naturalAspect(m, dir.filePath("gone.jpg")))};
         },
         {2, 0.5}},
    };
    for (const auto& c : cases) {
        const std::vector<double> got = c.actual();
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-4) << c.what << " [" << i << "]";
    }
}

// Edits go on the first section item and on every card showing the picture,
// with the aspect after them; identity edits are stored as none.
TEST_F(CropTest, EditsReachTheFirstSectionItemAndEveryCard) {
    open(MediaItem(id(90), storedPicture(400, 300), 4.0 / 3, std::nullopt, false), true);

    setEdits(PictureEdits(1, false, {}));
    std::vector<MediaItem> all = copies();
    ASSERT_EQ(all.size(), 4u);
    for (std::size_t i : {0u, 2u, 3u}) {
        ASSERT_TRUE(all[i].edits) << i;
        EXPECT_EQ(all[i].edits->turns, 1);
        EXPECT_NEAR(all[i].aspect, 0.75, 1e-9);
    }
    EXPECT_FALSE(all[1].edits) << "only the first of two section items changes";

    setEdits(PictureEdits(1, false, std::vector<double>{0, 0, 0.5, 1}));
    EXPECT_NEAR(copies()[0].aspect, 0.375, 1e-9);

    setEdits(PictureEdits(0, false, {}));
    all = copies();
    EXPECT_FALSE(all[0].edits);
    EXPECT_NEAR(all[0].aspect, 4.0 / 3, 1e-9);
    EXPECT_FALSE(all[3].edits);
}

// With the file gone the stored aspect is taken back through the old edits,
// so each new edit gives the right shape; a picture that has gone stores nothing.
TEST_F(CropTest, AMissingFileKeepsItsShapeAndAGonePictureStoresNothing) {
    open(MediaItem(id(90), QStringLiteral("gone.jpg"), 1.5, std::nullopt, false));
    setEdits(PictureEdits(1, false, {}));
    EXPECT_NEAR(copies()[0].aspect, 1 / 1.5, 1e-9);
    setEdits(PictureEdits(1, false, std::vector<double>{0, 0, 0.5, 1}));
    EXPECT_NEAR(copies()[0].aspect, 1 / 3.0, 1e-9);
    setEdits(PictureEdits(2, false, {}));
    EXPECT_NEAR(copies()[0].aspect, 1.5, 1e-9);

    const Board before = *model->board(id(1));
    setEdits(PictureEdits(1, false, {}), id(77));
    EXPECT_EQ(*model->board(id(1)), before);
}

// One Undo takes the edits back, even right after typing on the same board.
TEST_F(CropTest, EditsAreOneUndoStepOfTheirOwn) {
    open(MediaItem(id(90), storedPicture(400, 300), 4.0 / 3, std::nullopt, false));
    model->setIsTyping([] { return true; });
    model->update(id(1), [](Board& b) { b.free[1].text = QStringLiteral("typed"); });
    setEdits(PictureEdits(1, true, {}));
    ASSERT_TRUE(copies()[0].edits);
    model->undo();
    EXPECT_FALSE(copies()[0].edits);
    EXPECT_NEAR(copies()[0].aspect, 4.0 / 3, 1e-9);
    EXPECT_EQ(model->board(id(1))->free[1].text, QStringLiteral("typed"));
}

// An Undo right after the sheet's Done takes the crop back, not the step
// before, though the file's shape is still being read; that shape then
// corrects the crop where it still stands.
TEST_F(CropTest, AnUndoRightAfterTheCropTakesTheCropBack) {
    open(MediaItem(id(90), storedPicture(400, 300), 1, std::nullopt, false));
    model->update(id(1), [](Board& b) { b.free[1].text = QStringLiteral("typed"); });
    const WendleModel::Task job = model->pictures().setEdits(PictureEdits(1, false, {}), id(90), id(1));
    ASSERT_TRUE(copies()[0].edits);
    model->undo();
    EXPECT_FALSE(copies()[0].edits);
    EXPECT_EQ(model->board(id(1))->free[1].text, QStringLiteral("typed"));
    ASSERT_TRUE(waitFor([&] { return job.isFinished(); }));
    EXPECT_FALSE(copies()[0].edits) << "the crop does not land after its undo";
    EXPECT_DOUBLE_EQ(copies()[0].aspect, 1);
    EXPECT_EQ(model->board(id(1))->free[1].text, QStringLiteral("typed"));
    model->redo();
    ASSERT_TRUE(copies()[0].edits);
    for (const MediaItem& copy : copies())
        EXPECT_NEAR(copy.aspect, 0.75, 1e-9) << "Redo brings the crop back in the file's shape, read meanwhile";
    // A crop left to land takes the file's shape, whatever the stored aspect said.
    setEdits(PictureEdits(1, true, {}));
    EXPECT_NEAR(copies()[0].aspect, 0.75, 1e-9) << "the file's 4:3 turned";
    EXPECT_NEAR(model->board(id(1))->free[0].media->aspect, 0.75, 1e-9);
}

// A tile's or a card's crop opens a board-picture request; the sheet finds the
// picture in a section or on a card, reads it upright and no larger than 1600.
TEST_F(CropTest, RequestsFindTheirPicture) {
    const QString big = openStore()->saveMedia(PictureFiles::withOrientation(PictureFiles::flat(3200, 2000), dir.filePath("big.jpg"), 6), "jpg");
    MediaItem onCard(id(95), big, 0.625, std::nullopt, false);
    open(MediaItem(id(90), big, 0.625, std::nullopt, false));
    model->update(id(1), [&](Board& b) { b.free[1].media = onCard; });

    std::vector<WendleModel::Field> announced;
    QObject::connect(model.get(), &WendleModel::changed, [&](WendleModel::Field f) { announced.push_back(f); });
    int said = 0;
    QObject::connect(&model->pictures(), &BoardPictures::changed, [&] { ++said; });
    model->pictures().cropPicture(id(95), id(1));
    ASSERT_TRUE(model->pictures().cropJob());
    EXPECT_EQ(model->pictures().cropJob()->picture, id(95));
    EXPECT_FALSE(model->pictures().cropJob()->isShotFrame());
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(announced.empty());

    EXPECT_EQ(model->pictures().picture(id(95), id(1)), onCard);
    EXPECT_EQ(model->pictures().picture(id(90), id(1))->id, id(90));
    EXPECT_FALSE(model->pictures().picture(id(77), id(1)));
    EXPECT_FALSE(model->pictures().picture(id(90), id(5)));

    QFuture<QImage> read = model->pictures().readSheetPicture(onCard);
    ASSERT_TRUE(waitFor([&] { return read.isFinished(); }));
    EXPECT_EQ(read.result().size(), QSize(1000, 1600));
    model->pictures().setCropJob(std::nullopt);
    EXPECT_FALSE(model->pictures().cropJob());
}

// The file's own shape, read after a crop, corrects only the copies that still
// show the file read: a photo dropped on the picture meanwhile keeps the shape
// of its own file. The read is held open on a pipe standing in for the file.
TEST_F(CropTest, AShapeReadLateLeavesAReplacedPictureAlone) {
    const QByteArray square = PictureFiles::encoded(PictureFiles::flat(300, 300), "png");
    const QString held = QFileInfo(storedPicture(10, 10)).fileName() + QStringLiteral(".held.png");
    const QString pipe = openStore()->url(held);
    HeldPipe reading(pipe);
    ASSERT_TRUE(reading.made());
    open(MediaItem(id(90), held, 1.5, std::nullopt, false));
    const PictureEdits crop(0, false, std::vector<double>{0, 0, 0.5, 1});
    const WendleModel::Task edited = model->pictures().setEdits(crop, id(90), id(1));
    const QString photo = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(PictureFiles::flat(400, 200).save(photo));
    const WendleModel::Task replaced = model->pictures().replacePicture(id(90), photo, id(1));
    ASSERT_TRUE(waitFor([&] { return replaced.isFinished(); }));
    ASSERT_NE(copies()[0].file, held);
    EXPECT_NEAR(copies()[0].aspect, crop.aspect(2), 1e-9);

    ASSERT_TRUE(reading.letGo(square));  // the read of the old file goes on: it is square
    ASSERT_TRUE(waitFor([&] { return edited.isFinished(); }));
    EXPECT_NEAR(copies()[0].aspect, crop.aspect(2), 1e-9) << "the new photo keeps its own shape";
    EXPECT_NEAR(model->board(id(1))->free[0].media->aspect, crop.aspect(1), 1e-9) << "a card still showing the old file takes its shape";
}
