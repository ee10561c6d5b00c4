// A section's read-only words, shrunk to fit or as bullets, keep their
// layout between paints: each paint draws what a fresh layout of the words,
// room and ink given would draw.
#include "PlanningFixture.h"

#include "WendleUI/Canvas/BulletWords.h"
#include "WendleUI/Canvas/FittedWords.h"

#include <QImage>
#include <QPainter>

using namespace wendle;

namespace {

template <class Words>
QImage drawn(Words& words, const QString& text, QSizeF room, const QColor& ink) {
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    words.draw(p, text, QPointF(4, 4), room, ink);
    return image;
}

}  // namespace

TEST(FittedWords, EachPaintDrawsWhatAFreshLayoutWould) {
    const QString shortWords = QStringLiteral("Meet at the harbour at six.");
    const QString longWords = QStringLiteral("Crew call at the harbour, lights on the pier, boats at seven. ").repeated(12);
    struct Step {
        const char* what;
        QString text;
        QSizeF room;
        QColor ink;
    };
    const std::vector<Step> steps{
        {"short words at full size", shortWords, {300, 200}, Qt::black},
        {"the same again", shortWords, {300, 200}, Qt::black},
        {"long words made smaller", longWords, {300, 200}, Qt::black},
        {"a smaller room", longWords, {300, 120}, Qt::black},
        {"another ink", longWords, {300, 120}, Qt::darkRed},
        {"back to the short words", shortWords, {300, 120}, Qt::darkRed},
    };
    FittedWords kept;
    QImage before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        FittedWords fresh;
        const QImage shown = drawn(kept, s.text, s.room, s.ink);
        EXPECT_EQ(shown, drawn(fresh, s.text, s.room, s.ink));
        if (!before.isNull() && std::string_view(s.what) != "the same again") {
            EXPECT_NE(shown, before);
        }
        before = shown;
    }
}

// The words are shown at the largest scale, in steps down to the least, at
// which they fit, found from the full-size layout in one or two layouts at
// the first paint rather than one for each scale tried.
TEST(FittedWords, TheFirstPaintFindsTheFittingScaleInOneOrTwoLayouts) {
    const QString sentence = QStringLiteral("Crew call at the harbour, lights on the pier, boats at seven. ");
    struct Case {
        const char* what;
        QString text;
        double height;
    };
    const std::vector<Case> cases{
        {"short words", QStringLiteral("Meet at six."), 200},
        {"a long paragraph", sentence.repeated(10), 150},
        {"a longer one", sentence.repeated(16), 150},
        {"short lines that never wrap", QStringLiteral("Lights\n").repeated(9) + QStringLiteral("Boats"), 160},
        {"short lines and a long one", QStringLiteral("Pier\nHarbour\n").repeated(3) + sentence.repeated(5), 170},
        {"more than fits at the least", sentence.repeated(60), 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QSizeF room(300, c.height);
        // Every scale from the largest down, as each could be tried in turn.
        double largest = FittedWords::kLeast;
        for (double scale = 1.0; scale >= FittedWords::kLeast - 1e-9; scale -= 0.05) {
            const auto doc = FittedWords::layOut(c.text, room.width(), scale, Qt::black);
            if (doc->size().height() * scale <= room.height()) {
                largest = scale;
                break;
            }
        }
        FittedWords words;
        drawn(words, c.text, room, Qt::black);
        EXPECT_NEAR(words.scale(), largest, 1e-9);
        EXPECT_LE(words.layouts(), 2);
    }
}

// Bullets: the same words lay nothing out again, and an edit shows.
TEST(BulletWords, TheSameWordsAreLaidOutOnceAndAnEditShows) {
    const QString list =
        QStringLiteral("Two cameras\n\nA drone over the harbour at first light, weather allowing\nLights");
    const QString edited = QString(list).replace(QStringLiteral("Two"), QStringLiteral("Three"));
    struct Step {
        const char* what;
        QString text;
        QSizeF room;
        QColor ink;
        int laidOut;  // the lines laid out by this paint
    };
    const std::vector<Step> steps{
        {"the list", list, {300, 200}, Qt::black, 3},
        {"the same again", list, {300, 200}, Qt::black, 0},
        {"a taller room", list, {300, 230}, Qt::black, 0},
        {"a line edited", edited, {300, 230}, Qt::black, 3},
        {"a narrower room", edited, {200, 230}, Qt::black, 3},
        {"another ink", edited, {200, 230}, Qt::darkRed, 3},
        {"a line more", list + QStringLiteral("\nSound"), {200, 230}, Qt::darkRed, 4},
    };
    BulletWords kept;
    QImage before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int layouts = kept.layouts();
        BulletWords fresh;
        const QImage shown = drawn(kept, s.text, s.room, s.ink);
        EXPECT_EQ(kept.layouts() - layouts, s.laidOut);
        EXPECT_EQ(shown, drawn(fresh, s.text, s.room, s.ink));
        if (!before.isNull() && s.laidOut > 0) {
            EXPECT_NE(shown, before);
        }
        before = shown;
    }
}
