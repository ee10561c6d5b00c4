#include "FakePasteboard.h"
#include "Harness.h"
#include "PictureFiles.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/WendleWords.h"

#include <QFile>
#include <QImageReader>
#include <functional>
#include <memory>

using namespace wendle;
using namespace WendleHarness;

namespace {

constexpr QRgb kPrivate = qRgb(0, 200, 0);
constexpr QRgb kDrawn = qRgb(200, 0, 0);

// Board 1 in front with an empty image card (701), and a picture of this
// computer (bright green) that a drawing (SVG) from outside names by its path.
class OutsideDrawingTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        privateFile = dir.filePath(QStringLiteral("private.png"));
        ASSERT_TRUE(PictureFiles::flat(60, 30, kPrivate).save(privateFile, "PNG"));
        Board b = board(1);
        b.free = {FreeCard(id(701), FreeKind::image, 400, 100, 200)};
        storeBoards({b});
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
        model->setCamera({1000, 800});
    }
    // A drawing of a red square beside the private picture, drawn in by path.
    QByteArray drawing() const {
        return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='120' "
               "height='30'><rect width='60' height='30' fill='#c80000'/><image x='60' width='60' height='30' "
               "xlink:href='" +
               QFile::encodeName(privateFile) + "'/></svg>";
    }
    QString drawingFile() const {
        const QString path = dir.filePath(QStringLiteral("drawing.svg"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(drawing());
        return path;
    }
    int cardsWithPictures() const {
        const auto shown = model->boardHandle(id(1));
        return int(std::count_if(shown->free.begin(), shown->free.end(), [](const FreeCard& c) { return bool(c.media); }));
    }
    // Whether any pixel of the picture is the private picture's green.
    static bool showsPrivate(const QImage& picture) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QColor c = rgb.pixelColor(x, y);
                if (c.green() > 150 && c.red() < 60) return true;
            }
        return false;
    }

    QString privateFile;
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
};

}  // namespace

// Wherever a drawing from outside is taken in as a photo, none of it lands (so
// no picture of the file it names is kept, shown or shared) and the user is
// told as for any picture that cannot be read.
TEST_F(OutsideDrawingTest, ADrawingNamingAFileOfThisComputerIsTakenInNowhere) {
    struct Case {
        const char* entry;
        std::function<void()> act;
        QString told;
    };
    const QUrl file = QUrl::fromLocalFile(drawingFile());
    const std::vector<Case> cases = {
        {"a card's photo from a file", [&] { model->pictures().setCardPhoto(id(701), file, id(1)); },
         WendleWords::photoUnreadable()},
        {"a card's photo pasted",
         [&] {
             pasteboard->picture = drawing();
             model->pictures().pastePhoto(id(701), id(1), *pasteboard);
         },
         WendleWords::noPhotoOnClipboard()},
        {"a dropped file", [&] { model->drops().dropFiles({file}, {}, Point{500, 400}, id(1)); },
         WendleWords::photosNotTaken(std::nullopt)},
        {"dropped picture bytes", [&] { model->drops().dropFiles({}, {drawing()}, Point{500, 400}, id(1)); },
         WendleWords::photosNotTaken(std::nullopt)},
        {"pasted picture bytes",
         [&] {
             pasteboard->picture = drawing();
             EXPECT_TRUE(model->clipboard().command(BoardClipboard::Command::paste, pasteboard));
         },
         WendleWords::photosNotTaken(std::nullopt)},
        {"a pasted file",
         [&] {
             pasteboard->files = {file};
             EXPECT_TRUE(model->clipboard().command(BoardClipboard::Command::paste, pasteboard));
         },
         WendleWords::photosNotTaken(std::nullopt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        model->setProblem(std::nullopt);
        pasteboard->clear();
        const int before = cardsWithPictures();
        c.act();
        ASSERT_TRUE(waitFor([&] { return model->problem() || cardsWithPictures() > before; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(cardsWithPictures(), before);
        EXPECT_EQ(model->problem(), std::optional<QString>(c.told));
    }
}

// A drawing chosen as the studio's logo is drawn from its own shapes: the red
// square is kept, the file it names is not drawn in, whether named outright
// or from a drawing inside it.
TEST_F(OutsideDrawingTest, ALogoDrawingKeepsItsOwnShapesOnly) {
    const QByteArray named = QFile::encodeName(privateFile);
    const QByteArray head = "xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='120' "
                            "height='30'><rect width='60' height='30' fill='#c80000'/>";
    const QByteArray inner = "<svg " + head + "<image x='60' width='60' height='30' xlink:href='" + named + "'/></svg>";
    struct Case {
        const char* how;
        QByteArray drawing;
    };
    const std::vector<Case> cases = {
        {"named outright", drawing()},
        {"from a drawing inside it",
         "<svg " + head + "<image width='120' height='30' xlink:href='data:image/svg+xml;base64," + inner.toBase64() +
             "'/></svg>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const QString path = dir.filePath(QStringLiteral("logo.svg"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.drawing);
        f.close();
        const Tasks::Task made = model->studio().setLogo(path);
        ASSERT_TRUE(waitFor([&] { return made.isFinished(); }));
        ASSERT_TRUE(model->settings().logo);
        const QImage logo = QImageReader(openStore()->url(model->settings().logo->file)).read();
        ASSERT_FALSE(logo.isNull());
        EXPECT_FALSE(showsPrivate(logo));
        EXPECT_EQ(logo.pixel(logo.width() / 2, logo.height() / 2) & 0xffffff, kDrawn & 0xffffff);
        model->studio().removeLogo();
    }
}
