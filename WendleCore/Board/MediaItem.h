#pragma once
#include "Common/JsonKit.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

namespace wendle {

// The non-destructive edits of a picture, applied in this order when it is
// drawn: quarter turns clockwise, a left-to-right mirror, then the crop (x, y,
// width, height as fractions of the turned and mirrored picture).
struct PictureEdits {
    std::int64_t turns = 0;
    bool flipped = false;
    std::optional<std::vector<double>> crop;

    PictureEdits() = default;
    // Keeps the two lowest bits of `turns`: 4 becomes 0, -1 becomes 3.
    PictureEdits(std::int64_t turns, bool flipped, std::optional<std::vector<double>> crop);

    // No turn, no mirror, no crop (a whole-picture crop still counts as an edit).
    bool isNone() const;
    // The quarter turns clockwise the picture is shown with, 0 to 3, for every
    // reader of `turns`: a count above 3 wraps round (7 is 3), and a negative
    // count, which only a file may hold, turns nothing.
    int quarterTurns() const;
    // Shown on its side: width and height change places.
    bool sideways() const;
    // The aspect of the edited picture from the stored picture's aspect.
    double aspect(double stored) const;
    // The stored picture's aspect back from the edited one: aspect() undone.
    // A crop of no width leaves the aspect as given.
    double unedited(double shown) const;
    // Tells edits apart for cached and uploaded renderings: "t1f0",
    // "t0f1:0.5000,0.0000,0.5000,1.0000".
    QString key() const;

    bool operator==(const PictureEdits&) const = default;

    JsonKit::Json toJson() const;
    // Keeps `turns` as read; the crop as soundCrop() gives it, so every reader
    // (the card, the crop sheet, the aspect) works from the same box.
    static PictureEdits fromJson(const JsonKit::Json& j);

    // A crop as read from a board: four numbers (none of them NaN) with a
    // width and a height above 0, else no crop; a box reaching past the picture is brought
    // back onto it, its size kept where it fits. A box on the picture is kept
    // exactly as given.
    static std::optional<std::vector<double>> soundCrop(const std::optional<std::vector<double>>& crop);
};

// The shape a card or layout draws an aspect (width / height) at: held between
// 1:20 and 20:1, so that no strip or sliver grows to an absurd size, or
// `otherwise` when it is no shape (not a finite number above 0: a size that
// could not be read, or a damaged board).
double heldAspect(double aspect, double otherwise);

// One picture on a board: a still, a frame from a video or a GIF loop. Its bytes
// live in the media folder under `file`.
struct MediaItem {
    QUuid id;
    QString file;
    double aspect = 1;          // width / height as shown, after the edits
    std::optional<double> time;  // seconds into the source video
    bool isLoop = false;
    std::optional<QString> caption;
    std::optional<PictureEdits> edits;

    MediaItem() = default;
    MediaItem(QUuid id, QString file, double aspect, std::optional<double> time, bool isLoop);

    // The shape cards and layouts draw the picture at: its aspect held, or
    // 4:3, an empty picture well's, when that is no shape (see heldAspect).
    double shownAspect() const { return shownAspect(aspect); }
    static double shownAspect(double aspect);

    // Texts under canonical equivalence.
    bool operator==(const MediaItem& o) const;

    JsonKit::Json toJson() const;
    static MediaItem fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
