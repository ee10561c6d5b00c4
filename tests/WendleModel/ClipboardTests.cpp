#include "FakePasteboard.h"
#include "Harness.h"
#include "Support/HostileJson.h"
#include "Support/TestVolumes.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/SystemPasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QThreadPool>
#include <chrono>
#include <thread>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

using namespace wendle;
using namespace WendleHarness;
using Command = BoardClipboard::Command;

namespace {

QByteArray pngBytes(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

class ClipboardTest : public ModelTest {
public:
    // Boards 1 and 2; board 1 in front.
    WendleModel& start(Board one, Board two = board(2)) {
        storeBoards({one, two});
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
        model->setCamera({1000, 800});
        return *model;
    }
    Board one() const { return *model->board(id(1)); }
    // A picture stored in the model's store.
    MediaItem stored(const QByteArray& bytes, double aspect = 1.5) {
        return MediaItem(QUuid::createUuid(), openStore()->saveMedia(bytes, "jpg"), aspect, std::nullopt, false);
    }
    // The bytes of a stored file once it is there (pasted pictures are
    // written off the GUI thread).
    std::optional<QByteArray> written(const QString& file) {
        const auto store = openStore();
        waitFor([&] { return store->mediaData(file).has_value(); });
        return store->mediaData(file);
    }
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
};

// Every thread of the picture pool held until release(), so that nothing
// queued on it after can run meanwhile.
class HeldPicturePool {
public:
    HeldPicturePool() {
        QThreadPool& pool = PictureReading::pool();
        count_ = pool.maxThreadCount();
        for (int i = 0; i < count_; ++i) pool.start([this] { held_.acquire(); });
    }
    ~HeldPicturePool() { release(); }
    void release() {
        held_.release(count_);
        count_ = 0;
    }

private:
    QSemaphore held_;
    int count_ = 0;
};

FreeCard note(int n, QString title, QString text, double x = 100, double y = 100) {
    FreeCard c(id(600 + n), FreeKind::note, x, y);
    c.title = std::move(title);
    c.text = std::move(text);
    return c;
}

}  // namespace

// Copy writes the clip, its texts and, for one lone picture, its bytes.
TEST_F(ClipboardTest, CopyWritesTheClipTextAndALonePicture) {
    const QByteArray bytes("\xFF\xD8 stored picture bytes");
    struct Case {
        const char* what;
        std::function<std::vector<FreeCard>(ClipboardTest&)> cards;
        std::optional<QString> text;
        bool jpeg;
    };
    const std::vector<Case> cases{
        {"a note", [](ClipboardTest&) { return std::vector{note(1, "A", "B")}; }, QString("A\n\nB"), false},
        {"blank texts", [](ClipboardTest&) { return std::vector{note(1, " \n", "\n ")}; }, std::nullopt, false},
        {"one picture",
         [&](ClipboardTest& t) {
             FreeCard c(id(610), FreeKind::image, 0, 0);
             c.media = t.stored(bytes);
             return std::vector{c};
         },
         std::nullopt, true},
        {"two pictures",
         [&](ClipboardTest& t) {
             FreeCard a(id(610), FreeKind::image, 0, 0), b(id(611), FreeKind::image, 0, 0);
             a.media = t.stored(bytes);
             b.media = t.stored(bytes);
             return std::vector{a, b};
         },
         std::nullopt, false},
        {"a picture and a note",
         [&](ClipboardTest& t) {
             FreeCard a(id(610), FreeKind::image, 0, 0);
             a.media = t.stored(bytes);
             return std::vector{a, note(1, "", "Words")};
         },
         QString("Words"), false},
        {"a shot card",
         [](ClipboardTest&) {
             FreeCard c(id(610), FreeKind::shot, 0, 0);
             c.title = "Opening";
             c.shot = id(900);
             return std::vector{c};
         },
         QString("Opening\n\nWide on the bay"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        Board b = board(1);
        b.free = c.cards(*this);
        Shot s = Board::blankShot();
        s.id = id(900);
        s.summary = "Wide on the bay";
        b.scenes = {ShotScene{id(950), "Scene 1", {}, {}, {s}}};
        start(b);
        std::set<QUuid> all;
        for (const FreeCard& card : b.free) all.insert(card.id);
        model->setMarked(all);
        ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
        ASSERT_TRUE(pasteboard->clipBytes);
        const auto json = JsonKit::parse(pasteboard->clipBytes->toStdString());
        ASSERT_TRUE(json);
        std::vector<std::string> keys;
        for (auto it = json->begin(); it != json->end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"board", "cards", "lines", "pictures", "shots", "media"}));
        EXPECT_EQ(pasteboard->plain, c.text);
        EXPECT_EQ(pasteboard->jpeg.has_value(), c.jpeg);
        if (c.jpeg) {
            EXPECT_EQ(*pasteboard->jpeg, bytes);
        }
        EXPECT_EQ(model->clipboard().pasteState(), (BoardClipboard::PasteState{pasteboard->count, 0}));
    }
}

// Pastes of one copy on its board land 30, 60, 90 further; a new copy, and a
// new model, start again at 30; another board gets it centred on its view.
TEST_F(ClipboardTest, PastesShiftFurtherUntilTheNextCopy) {
    Board b = board(1);
    b.free = {note(1, "A", "", 100, 100)};
    start(b);
    model->setSelection(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        EXPECT_EQ(one().free.back().x, 100 + 30 * n);
        EXPECT_EQ(one().free.back().y, 100 + 30 * n);
        EXPECT_NE(one().free.back().id, id(601));
        EXPECT_EQ(model->selection(), one().free.back().id);
    }
    model->setScreen(WendleModel::Screen::board(id(2)));
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const FreeCard centred = model->board(id(2))->free.back();
    EXPECT_EQ(centred.x, 1000 - 120);
    EXPECT_EQ(centred.y, 800 - 60);
    model->setScreen(WendleModel::Screen::board(id(1)));
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().x, 100 + 150);  // the series went on

    model->setSelection(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().x, 130);

    model->saveNow();
    WendleModel::waitForSaveQueue();
    model.reset();
    makeModel();  // a restart with the clip still on the clipboard
    model->setScreen(WendleModel::Screen::board(id(1)));
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().x, 130);
    EXPECT_EQ(one().free.back().y, 130);

    // Duplicate copies the copy 30 further and leaves the series alone.
    const auto series = model->clipboard().pasteState();
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    EXPECT_EQ(one().free.back().x, 160);
    EXPECT_EQ(model->clipboard().pasteState(), series);
}

// Cut takes the pick off into the trash once the clip is written; one undo
// brings it back. Nothing picked: nothing written, nothing deleted.
TEST_F(ClipboardTest, CutAndEmptyPicks) {
    Board b = board(1);
    b.free = {note(1, "A", "")};
    start(b);
    pasteboard->plain = "kept";
    EXPECT_FALSE(model->clipboard().command(Command::copy, pasteboard));
    EXPECT_FALSE(model->clipboard().command(Command::cut, pasteboard));
    EXPECT_FALSE(model->clipboard().command(Command::duplicate, pasteboard));
    EXPECT_EQ(pasteboard->plain, QString("kept"));
    EXPECT_EQ(one().free.size(), 1u);
    model->setSelection(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::cut, pasteboard));
    EXPECT_TRUE(one().free.empty());
    ASSERT_TRUE(one().trash);
    model->undo();
    EXPECT_EQ(one().free.size(), 1u);
    model->setScreen(WendleModel::Screen::home());
    EXPECT_FALSE(model->clipboard().command(Command::paste, pasteboard));  // no board in front
}

// Text from other programs: a note, or a link card for an http(s) address.
TEST_F(ClipboardTest, TextAndWebLinksFromOtherPrograms) {
    start(board(1));
    struct Case {
        QString text;
        FreeKind kind;
        QString title, body;
    };
    const std::vector<Case> cases{
        {"  word \n", FreeKind::note, "", "word"},
        {"https://www.example.com/a?b=1", FreeKind::link, "example.com", "https://www.example.com/a?b=1"},
        {"http://films.example.org", FreeKind::link, "films.example.org", "http://films.example.org"},
        {"www.example.com", FreeKind::note, "", "www.example.com"},
        {"https://example.com/a b", FreeKind::note, "", "https://example.com/a b"},
        {"ftp://example.com/file", FreeKind::note, "", "ftp://example.com/file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        pasteboard->clear();
        pasteboard->plain = c.text;
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        const FreeCard card = one().free.back();
        EXPECT_EQ(card.kind, c.kind);
        EXPECT_EQ(card.title, c.title);
        EXPECT_EQ(c.kind == FreeKind::link ? card.detail : card.text, c.body);
        EXPECT_EQ(card.x, 1000 - defaultWidth(c.kind) / 2);
    }
    pasteboard->clear();
    EXPECT_FALSE(model->clipboard().command(Command::paste, pasteboard));
}

// A picture from another program becomes an image card above the camera; with
// a web link as its text too; with ordinary text the text wins.
TEST_F(ClipboardTest, PicturesFromOtherPrograms) {
    start(board(1));
    pasteboard->picture = pngBytes(300, 200);
    pasteboard->plain = "https://www.example.com/picture";
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return !one().free.empty(); }));
    const FreeCard card = one().free.back();
    EXPECT_EQ(card.kind, FreeKind::image);
    EXPECT_EQ(card.x, 1000 - 150);
    EXPECT_EQ(card.y, 800 - 120);
    ASSERT_TRUE(card.media);
    EXPECT_TRUE(openStore()->mediaData(card.media->file));

    pasteboard->plain = "a caption";
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().kind, FreeKind::note);
}

// On a real full disk a pasted picture, and one added to the board's pictures,
// say that the disk is full, not that they are no photos; no card is made.
TEST_F(ClipboardTest, APictureOnAFullDiskSaysTheDiskIsFull) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    makeModelOn(volume.mountPoint());
    model->setScreen(WendleModel::Screen::board(id(1)));
    QFile filler(volume.mountPoint() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    fillUp(filler);
    const QString full = "Couldn't save: No space left on device.";
    pasteboard->picture = pngBytes(300, 200);
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
    EXPECT_EQ(model->problem(), full);
    model->setProblem(std::nullopt);
    const WendleModel::Task added = model->pictures().addPhotos({}, {pngBytes(300, 200)}, id(1), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return added.isFinished() && model->problem().has_value(); }));
    EXPECT_EQ(model->problem(), full);
    EXPECT_TRUE(model->board(id(1))->free.empty());
    filler.close();
    model.reset();
    store.reset();
}

// Clips are outside input: a damaged clip is no clip, media names reach only
// the store, pasted board links and videos of files that are no movie here
// are dropped.
TEST_F(ClipboardTest, HostileClipsReadNothingOutsideTheStore) {
    start(board(1));
    CardClip sample;
    sample.board = id(1);
    FreeCard picture(id(610), FreeKind::image, 0, 0);
    picture.media = MediaItem(id(500), "../../../../etc/hostname", 1.5, std::nullopt, false);
    sample.cards = {note(1, "A", "B"), picture};
    sample.lines = {Line(id(700), id(601), id(610), 0, 0, 5, 5)};
    sample.media = {{"../../../../etc/hostname", QByteArray("carried")}, {"unused.jpg", QByteArray("x")}};
    const auto json = JsonKit::parse(sample.encode()->toStdString());
    ASSERT_TRUE(json);
    std::size_t read = 0;
    for (const HostileJson::Case& c : HostileJson::cases(*json))
        if (const auto clip = CardClip::decode(QByteArray::fromStdString(c.text))) {
            ++read;
            EXPECT_FALSE(clip->media.count("unused.jpg")) << c.describe();
        }
    EXPECT_GT(read, 0u);

    // Placed: the carried bytes are stored under a new name in the store.
    pasteboard->clipBytes = *sample.encode();
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const FreeCard placed = one().free.back();
    ASSERT_TRUE(placed.media);
    EXPECT_TRUE(Storage::isMediaName(placed.media->file));
    EXPECT_EQ(written(placed.media->file), QByteArray("carried"));

    // Without carried bytes a name outside the store finds nothing: no card.
    sample.media.clear();
    sample.cards = {picture};
    sample.lines.clear();
    pasteboard->clear();
    pasteboard->clipBytes = *sample.encode();
    const std::size_t before = one().free.size();
    EXPECT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.size(), before);

    FreeCard opener(id(620), FreeKind::board, 0, 0);
    opener.link = id(2);
    FreeCard video(id(621), FreeKind::video, 0, 0);
    video.video = HeroVideo{"/etc/passwd", "v", 1, 1, QString("/etc/shadow")};
    sample.cards = {opener, video};
    pasteboard->clear();
    pasteboard->clipBytes = *sample.encode();
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const Board after = one();
    EXPECT_FALSE(after.free[after.free.size() - 2].link);
    EXPECT_FALSE(after.free.back().video);

    pasteboard->clear();
    pasteboard->clipBytes = QByteArray(CardClip::kLargest + 1, ' ');
    pasteboard->plain = "fallback";
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().text, "fallback");
}

// A clip's files travel as long Base64 strings, which the reader sets aside
// while it parses: they come back exactly wherever they stand (a card's text
// too), a key of the same letters stays a key, text that looks like the
// stand-in is only text, and damaged clips around them are still refused.
TEST(CardClipTest, LongStringsComeBackExactlyAndDamageIsStillRefused) {
    CardClip sample;
    sample.board = id(1);
    QByteArray file(3100, Qt::Uninitialized);
    for (int i = 0; i < file.size(); ++i) file[i] = char(i * 37 % 256);
    const QString name = QString(4100, u'B');
    FreeCard picture(id(610), FreeKind::image, 0, 0);
    picture.media = MediaItem(id(500), name, 1.5, std::nullopt, false);
    FreeCard words = note(1, QString(4100, u'A') + "==", QString(QChar(0)) + "123:0");
    sample.cards = {words, picture};
    sample.media = {{name, file}};
    const std::optional<QByteArray> bytes = sample.encode();
    ASSERT_TRUE(bytes);
    const std::optional<CardClip> back = CardClip::decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample);

    const auto json = JsonKit::parse(bytes->toStdString());
    ASSERT_TRUE(json);
    int truncations = 0;
    for (const HostileJson::Case& c : HostileJson::cases(*json)) {
        // Every 151st cut is enough to cross each long string many times.
        if (c.kind == HostileJson::Kind::truncated && truncations++ % 151 != 0) continue;
        const std::optional<CardClip> clip = CardClip::decode(QByteArray::fromStdString(c.text));
        // Only valid JSON reads, and what reads is read again the same.
        if (clip) {
            EXPECT_TRUE(JsonKit::parse(c.text)) << c.describe();
            EXPECT_EQ(CardClip::decode(*clip->encode()), clip) << c.describe();
        }
    }
}

// The files are written straight into the clip's text, after the rest: the
// text stays what the JSON kit writes for the whole record (dumped again
// unchanged), with each file in standard Base64 under its name, names that
// need escaping and files of every length to 3 mod 3 included.
TEST(CardClipTest, FilesWrittenInPlaceKeepTheKitsText) {
    CardClip sample;
    sample.board = id(1);
    sample.cards = {note(1, "Title \"quoted\"", "Line\nand \\ more")};
    const std::vector<QString> names = {"a.jpg", "b \"c\" \\ d.jpg", QString::fromUtf8("\xc3\xa9t\xc3\xa9\t.jpg"), "e.png", "f"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        QByteArray file(int(i * 7 % 5), Qt::Uninitialized);
        for (int k = 0; k < file.size(); ++k) file[k] = char(200 + k * 13 + int(i));
        sample.media[names[i]] = file;
    }
    for (const bool withFiles : {true, false}) {
        SCOPED_TRACE(withFiles);
        CardClip clip = sample;
        if (!withFiles) clip.media.clear();
        const std::optional<QByteArray> bytes = clip.encode();
        ASSERT_TRUE(bytes);
        const auto json = JsonKit::parse(bytes->toStdString());
        ASSERT_TRUE(json);
        EXPECT_EQ(QByteArray::fromStdString(*JsonKit::dump(*json, JsonKit::Layout::compact, JsonKit::Keys::asWritten)),
                  *bytes);
        std::map<QString, QByteArray> files;
        for (auto it = json->at("media").begin(); it != json->at("media").end(); ++it)
            files[QString::fromStdString(it.key())] = QByteArray::fromStdString(it.value().get<std::string>());
        for (auto& [name, file] : clip.media) file = file.toBase64();
        EXPECT_EQ(files, clip.media);
    }
}

// Select All: the top-level cards and every line.
TEST_F(ClipboardTest, SelectAllPicksTopLevelCardsAndLines) {
    Board b = board(1);
    FreeCard inside = note(2, "", "");
    inside.parent = id(601);
    b.free = {note(1, "", ""), inside};
    start(b);
    model->setEditing(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::selectAll, pasteboard));
    EXPECT_EQ(model->selection(), id(601));
    EXPECT_TRUE(model->marked().empty());
    EXPECT_FALSE(model->editing());
    model->lines().addLine({0, 0}, {500, 500}, {}, id(1));
    model->clipboard().selectAllCards(id(1));
    EXPECT_FALSE(model->selection());
    EXPECT_EQ(model->marked().size(), 2u);
}

// Copying a column takes its cards along; a card cut off from its column
// lands beside it; pictures in a section with the section picture picked go
// into that section; shots are copied anew.
TEST_F(ClipboardTest, ClipsKeepColumnsShotsAndSectionPictures) {
    const QByteArray bytes("picture");
    Board b = board(1);
    FreeCard column(id(610), FreeKind::column, 300, 300);
    FreeCard child = note(1, "in", "", 10, 10);
    child.parent = column.id;
    FreeCard shotCard(id(611), FreeKind::shot, 1000, 1000);
    shotCard.shot = id(900);
    Shot s = Board::blankShot();
    s.id = id(900);
    s.done = true;
    b.scenes = {ShotScene{id(950), "Scene 1", {}, {}, {s}}};
    b.free = {column, child, shotCard};
    const MediaItem p1 = stored(bytes), p2 = stored(bytes);
    b.sections = {BoardSection(id(700), SectionKind::moodboard, "Mood", {p1, p2})};
    start(b);

    model->setMarked({column.id, shotCard.id});
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    Board after = one();
    ASSERT_EQ(after.free.size(), 6u);
    EXPECT_EQ(after.free[5].parent, after.free[3].id);  // the column's card follows it, unshifted
    EXPECT_EQ(after.free[5].x, 10);
    EXPECT_EQ(after.free[3].x, 330);
    ASSERT_EQ(after.scenes[0].shots.size(), 2u);
    EXPECT_FALSE(after.scenes[0].shots[1].done);
    EXPECT_EQ(after.free[4].shot, after.scenes[0].shots[1].id);
    EXPECT_EQ(model->marked().size(), 2u);

    model->setMarked({});
    model->setSelection(child.id);
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    EXPECT_FALSE(one().free.back().parent);
    EXPECT_EQ(one().free.back().x, 300 + 20 + 30);
    EXPECT_EQ(one().free.back().y, 300 + 60 + 30);

    model->setMarked({});
    model->setSelection(p1.id);
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    after = one();
    ASSERT_EQ(after.sections[0].items.size(), 3u);
    EXPECT_EQ(after.sections[0].items[0], p1);
    EXPECT_NE(after.sections[0].items[1].file, p1.file);
    EXPECT_EQ(openStore()->mediaData(after.sections[0].items[1].file), bytes);
    EXPECT_EQ(model->selection(), after.sections[0].items[1].id);
}

// Every picture of a placed clip is stored anew, each use a file of its own,
// and lands on its own card or shot: two cards sharing one file, a shot's
// frame between them, and a card whose file is gone (left out, the others
// keeping theirs).
TEST_F(ClipboardTest, EachPlacedPictureGetsItsOwnCopyOnItsOwnCard) {
    Board b = board(1);
    const MediaItem a = stored("picture A"), frame = stored("frame B");
    const MediaItem gone(QUuid::createUuid(), "gone.jpg", 1, std::nullopt, false);
    FreeCard first(id(620), FreeKind::image, 100, 100), lost(id(621), FreeKind::image, 400, 100),
        shotCard(id(622), FreeKind::shot, 700, 100), second(id(623), FreeKind::image, 1000, 100);
    first.media = a;
    second.media = a;
    lost.media = gone;
    Shot s = Board::blankShot();
    s.id = id(901);
    s.frame = frame;
    shotCard.shot = s.id;
    b.scenes = {ShotScene{id(951), "Scene 1", {}, {}, {s}}};
    b.free = {first, lost, shotCard, second};
    start(b);

    model->setMarked({first.id, lost.id, shotCard.id, second.id});
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    const Board after = one();
    ASSERT_EQ(after.free.size(), 7u);  // the card whose file is gone is left out
    const FreeCard &one1 = after.free[4], &shot1 = after.free[5], &two1 = after.free[6];
    EXPECT_EQ(one1.x, 130);
    EXPECT_EQ(shot1.kind, FreeKind::shot);
    EXPECT_EQ(two1.x, 1030);
    const auto store = openStore();
    ASSERT_TRUE(one1.media && two1.media);
    EXPECT_NE(one1.media->file, a.file);
    EXPECT_NE(two1.media->file, a.file);
    EXPECT_NE(one1.media->file, two1.media->file);
    EXPECT_EQ(written(one1.media->file), QByteArray("picture A"));
    EXPECT_EQ(written(two1.media->file), QByteArray("picture A"));
    ASSERT_EQ(after.scenes[0].shots.size(), 2u);
    const Shot& copied = after.scenes[0].shots[1];
    EXPECT_EQ(shot1.shot, copied.id);
    ASSERT_TRUE(copied.frame);
    EXPECT_NE(copied.frame->file, frame.file);
    EXPECT_EQ(written(copied.frame->file), QByteArray("frame B"));
}

// A paste lands at once: its cards are on the board while the picture pool
// has not yet written a byte of their pictures. Nothing is lost when the
// board is closed meanwhile or the program quits before the pool gets to
// them; a picture that cannot be written takes its image card off quietly.
// A pasted copy of a picture card is drawn at once: its size is read from the
// bytes still being written, and its small copy is made as soon as they are.
TEST_F(ClipboardTest, APastedPictureIsShownWhileItsFileIsStillBeingWritten) {
    Board b = board(1);
    FreeCard picture(id(640), FreeKind::image, 100, 100);
    picture.media = stored(pngBytes(1200, 800));
    b.free = {picture};
    start(b);
    model->setSelection(picture.id);
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    auto held = std::make_unique<HeldPicturePool>();
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const FreeCard copy = one().free.back();
    ASSERT_NE(copy.id, picture.id);
    ASSERT_TRUE(copy.media);
    ASSERT_FALSE(QFileInfo::exists(openStore()->url(copy.media->file))) << "still being written";
    const std::optional<PictureCopy> small = model->pictures().pictureCopy(*copy.media, QSizeF(120, 80));
    ASSERT_TRUE(small) << "no size known: the card would stay grey until the zoom changed";
    const WendleModel::Task made = model->pictures().makeCopy(*small);
    held->release();
    ASSERT_TRUE(waitFor([&] { return made.isFinished(); }));
    EXPECT_TRUE(model->pictures().copies().lookup(small->key()));
}

TEST_F(ClipboardTest, APasteLandsAtOnceAndItsPicturesAreWrittenAfter) {
    enum class Then { closeBoard, quit, folderGone };
    struct Case {
        const char* what;
        Then then;
    };
    const std::vector<Case> cases{
        {"the board closed meanwhile", Then::closeBoard},
        {"the program quits meanwhile", Then::quit},
        {"the pictures cannot be written", Then::folderGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Board b = board(1);
        FreeCard picture(id(630), FreeKind::image, 100, 100), captioned(id(631), FreeKind::note, 400, 100);
        picture.media = stored("picture C");
        captioned.media = stored("picture D");
        b.free = {picture, captioned};
        start(b);
        model->setMarked({picture.id, captioned.id});
        ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
        const QString media = QFileInfo(openStore()->url(picture.media->file)).absolutePath();

        auto held = std::make_unique<HeldPicturePool>();
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        const Board pasted = one();
        ASSERT_EQ(pasted.free.size(), 4u);
        const FreeCard copy = pasted.free[2], note = pasted.free[3];
        ASSERT_TRUE(copy.media && note.media);
        EXPECT_FALSE(QFileInfo::exists(openStore()->url(copy.media->file)));  // not waited for
        EXPECT_EQ(model->marked(), (std::set<QUuid>{copy.id, note.id}));

        switch (c.then) {
        case Then::closeBoard:
            model->setScreen(WendleModel::Screen::home());
            held->release();
            EXPECT_EQ(written(copy.media->file), QByteArray("picture C"));
            EXPECT_EQ(written(note.media->file), QByteArray("picture D"));
            break;
        case Then::quit: {
            std::thread releaser([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                held->release();
            });
            model->appWillTerminate();
            releaser.join();
            // Straight after quitting, with no event handled: the files are
            // there and the boards file names them.
            EXPECT_EQ(openStore()->mediaData(copy.media->file), QByteArray("picture C"));
            EXPECT_EQ(openStore()->mediaData(note.media->file), QByteArray("picture D"));
            const std::vector<Board> kept = storedBoards();
            ASSERT_FALSE(kept.empty());
            EXPECT_EQ(kept[0].free.values(), pasted.free.values());
            break;
        }
        case Then::folderGone: {
            const QString aside = media + QStringLiteral(" aside");
            ASSERT_TRUE(QDir().rename(media, aside));
            {
                QFile blocker(media);  // a plain file where the folder was: no write can land in it
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            }
            held->release();
            EXPECT_TRUE(waitFor([&] { return one().free.size() == 3; }));
            ASSERT_TRUE(QFile::remove(media));
            ASSERT_TRUE(QDir().rename(aside, media));
            const Board after = one();
            ASSERT_EQ(after.free.size(), 3u);
            EXPECT_EQ(after.free[2].id, note.id);  // the note stays, without its picture
            EXPECT_FALSE(after.free[2].media);
            model->undo();
            EXPECT_EQ(one().free.size(), 2u);
            model->redo();
            EXPECT_EQ(one(), after);  // the kept step lost the picture as well
            break;
        }
        }
        held.reset();
        model.reset();
    }
}

// The real clipboard on the offscreen platform: our type, the text and the
// change count; a copy by another program starts a new count.
TEST_F(ClipboardTest, TheSystemClipboardCarriesTheClip) {
    Board b = board(1);
    b.free = {note(1, "A", "B")};
    start(b);
    auto system = std::make_shared<SystemPasteboard>(QGuiApplication::clipboard());
    model->setSelection(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::copy, system));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(Pasteboard::kClipType));
    EXPECT_EQ(data->text(), "A\n\nB");
    const qint64 count = system->changeCount();
    ASSERT_TRUE(model->clipboard().command(Command::paste, system));
    ASSERT_TRUE(model->clipboard().command(Command::paste, system));
    EXPECT_EQ(one().free.back().x, 160);
    EXPECT_EQ(system->changeCount(), count);

    QGuiApplication::clipboard()->setText("from elsewhere");
    QCoreApplication::processEvents();
    EXPECT_GT(system->changeCount(), count);
    ASSERT_TRUE(model->clipboard().command(Command::paste, system));
    EXPECT_EQ(one().free.back().text, "from elsewhere");
}
