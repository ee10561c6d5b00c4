#pragma once
#include <QPixmapCache>
#include <QRectF>
#include <QSize>
#include <array>
#include <functional>

class QPainter;

namespace wendle {

// Pictures of one card's face made at a few fixed scales, drawn scaled into
// the card while the zoom moves: a zoom frame then copies pictures instead of
// laying out and drawing every face's letters again at a scale it will not
// show twice. Below 0.4 device pixels a point the face is its grey bars, in a
// picture of its own; above, the picture is the next scale up of 0.5, 1, 2
// and 4 device pixels a point. The pictures live in the application's pixmap
// cache, which drops the least used when it is full; a picture dropped is made
// again when asked for. Making pictures has a time budget per frame, so a
// frame that shows many faces not made yet stays short.
class FaceCache final {
public:
    // Draws the face into a painter whose origin is the card's; `bars`: its
    // texts as grey bars.
    using Painter = std::function<void(QPainter& painter, bool bars)>;
    static constexpr double kBarsLimit = 0.4;

    FaceCache() = default;
    FaceCache(const FaceCache&) = delete;
    FaceCache& operator=(const FaceCache&) = delete;
    ~FaceCache();

    // The face changed: every picture goes.
    void clear();
    // How a face was drawn: from the picture of its scale, or from one of
    // another scale standing in for it; or not at all, its picture being
    // larger than a picture is made (a very long note zoomed in): the owner
    // draws the face as it is.
    enum class Drawn { exact, standIn, none };
    // Draws the face over `area` (the card's points, its origin the card's)
    // at `devicePerPoint` device pixels a point, from the picture of the
    // nearest scale, made now when the frame's budget allows, or else from a
    // picture of another scale; with none held, from its bars made now.
    Drawn draw(QPainter& painter, const QRectF& area, double devicePerPoint, const Painter& face);
    // Makes, when missing, the pictures a zoom from `devicePerPoint` asks for
    // first: its own scale's, the ones below and above, and the bars.
    void prepare(const QRectF& area, double devicePerPoint, const Painter& face);
    // Makes the bars picture when missing.
    void prepareBars(const QRectF& area, const Painter& face);

    // The largest picture made so far, by area; empty when none was.
    QSize largestMade() const { return largestMade_; }

    // A new frame begins: the time for making pictures starts again.
    static void newFrame();
    // Whether a face of the frame was drawn without its own picture, which a
    // later frame makes.
    static bool frameHadStandIns();
    // The milliseconds a frame may spend making pictures, once it has made
    // the few any frame makes: a board of few cards is never drawn in part.
    static constexpr double kBudgetMs = 4;
    static constexpr int kAlwaysMade = 6;

private:
    static constexpr int kLevels = 5;
    // 0: the bars; 1 to 4: the face at 0.5, 1, 2 and 4 device pixels a point.
    static int level(double devicePerPoint);
    static double scaleOf(int level);
    // Whether the face's picture at `level` is within the largest side a picture is made at.
    static bool fits(const QRectF& area, int level);
    bool held(int level, QPixmap& picture) const;
    void make(int level, const QRectF& area, const Painter& face, QPixmap& picture);
    std::array<QPixmapCache::Key, kLevels> keys_;
    QSize largestMade_;
};

}  // namespace wendle
