// A section's read-only words keep their layout between paints: each paint
// draws what a fresh layout of the words, room and ink given would draw.
#include "PlanningFixture.h"

#include "WendleUI/Canvas/FittedWords.h"

#include <QImage>
#include <QPainter>

using namespace wendle;

namespace {

QImage drawn(FittedWords& words, const QString& text, QSizeF room, const QColor& ink) {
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
