// A very long note on the board canvas (a long text pasted, 200,000 letters
// in lines of words, some 100,000 points tall), against a note of a fifth of
// its length drawn the same way (its text, too, directly, each frame: neither
// fits in a face picture), in the same run, offscreen at 1920 × 1080: 60 frames
// scrolling over the middle of each at 100 % (the cached face drawn where the
// scroll uncovers it), then 60 frames zooming from 50 % to 250 % (the face
// drawn directly), each frame a camera or zoom write and the events it leaves
// until the window has repainted.
// Goals: the long note's median frame at most 1.5 times the shorter note's,
// scrolling and zooming (a frame costs what the screenful it shows costs, not
// what the length of the note costs). A note of a screenful (its face drawn
// from pictures while the zoom moves) and the time to lay out each text once
// (when it changes, never at a frame) are printed beside them. Release build.
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/KindFaces.h"
#include "WendleUI/RichText/RichDisplay.h"

#include "BestTime.h"
#include "CanvasBoardSteps.h"
#include "LinesOfWords.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace CanvasBoardBench;

namespace {

constexpr double kWidth = 324;

struct Note {
    const char* name;
    QString text;
    QUuid id;
    double x = 0;
};

struct Result {
    Stats scroll, zoom;
    double layOutMs = 0;
};

// The frames over one note, and the time to lay its text out once; none when it is not on the canvas.
std::optional<Result> measure(ShownBoard& shown, const Note& note) {
    const CardItem* item = shown.canvas.boardScene().cardItem(note.id);
    if (!item) return std::nullopt;
    const double middle = item->laidOutHeight() / 2;
    const auto scroll = [&](int i) {
        shown.model.setZoom(1);
        shown.model.setCamera({note.x + kWidth / 2, middle + (i + 1) * 15.0});
    };
    const auto zoom = [&](int i) {
        shown.model.setZoom(0.5 * std::pow(5.0, double(i) / (kFrames - 1)));
        shown.model.setCamera({note.x + kWidth / 2, middle});
    };
    PaintCount count;
    shown.canvas.viewport()->installEventFilter(&count);
    int unpainted = 0;
    Result result;
    // A first sweep of each warms the canvas's caches, as a user's first sweep
    // does; each starts at rest at the note's middle, a step before its first frame.
    for (const auto& [stat, move] : {std::pair(&result.scroll, std::function<void(int)>(scroll)), {&result.zoom, zoom}}) {
        scroll(-1);
        rest();
        shownFrames(count, move, unpainted);
        scroll(-1);
        rest();
        *stat = stats(shownFrames(count, move, unpainted));
    }
    shown.canvas.viewport()->removeEventFilter(&count);
    const RichText text = RichText::fromPlain(note.text);
    result.layOutMs = best(3, [&] {
        RichDisplay display;
        display.show(text, kWidth - 2 * TextFaces::kNotePadding, RichInk::forAppearance(false));
        display.height();
    }) * 1e3;
    std::printf("%s (%.0f points tall): scroll median %.2f ms, p95 %.2f ms; zoom median %.2f ms, p95 %.2f ms; "
                "laid out once in %.1f ms%s\n",
                note.name, item->laidOutHeight(), result.scroll.median, result.scroll.p95, result.zoom.median,
                result.zoom.p95, result.layOutMs, unpainted ? " (some frames left the window as it was)" : "");
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());

    std::vector<Note> notes{{"200,000 letters", linesOfWords(200'000)},
                            {"40,000 letters", linesOfWords(40'000)},
                            {"a screenful", linesOfWords(4'000)}};
    Board board(QUuid::createUuid(), QStringLiteral("Notes"), QString(), LayoutKind::blank, Date::now());
    board.sections.clear();
    for (std::size_t i = 0; i < notes.size(); ++i) {
        notes[i].x = double(i) * 2000;
        board.free.emplace_back(QUuid::createUuid(), FreeKind::note, notes[i].x, 0, kWidth, notes[i].text);
        notes[i].id = board.free.back().id;
    }
    ShownBoard shown(board);
    rest();
    std::vector<Result> results;
    for (const Note& note : notes) {
        const std::optional<Result> result = measure(shown, note);
        if (!result) {
            std::printf("the note of %s is not on the canvas\n", note.name);
            return 1;
        }
        results.push_back(*result);
    }
    const double scrollRatio = results[0].scroll.median / results[1].scroll.median;
    const double zoomRatio = results[0].zoom.median / results[1].zoom.median;
    const bool met = scrollRatio <= 1.5 && zoomRatio <= 1.5;
    std::printf("200,000 letters / 40,000 letters, median frame: scroll %.2f, zoom %.2f (goal at most 1.5 each): %s\n",
                scrollRatio, zoomRatio, met ? "met" : "NOT met");
    return met ? 0 : 1;
}
