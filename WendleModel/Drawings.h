#pragma once
#include "WendleCore/Layout/CardSnap.h"

#include <QByteArray>
#include <QFuture>
#include <QUuid>
#include <functional>
#include <optional>

namespace wendle {

// Boards drawn for clients and paper, filled by the views (the model links no
// widgets). Each waits for the board's video stills and pictures, draws on the
// GUI thread, and lands the file's bytes; none when the board is unknown or
// the drawing fails. `heights`: the cards' laid-out heights on screen.
struct Drawings {
    using Bytes = QFuture<std::optional<QByteArray>>;
    // Pages drawn with their pictures: the bytes, and how many of the pictures
    // could not be read (each drawn as an empty tile, or a receipt left out).
    struct Paper {
        std::optional<QByteArray> bytes;
        int unreadPictures = 0;
    };
    using PaperBytes = QFuture<Paper>;
    // One PDF page the size of the board's sheet (no side over 200 inches: a
    // longer sheet is drawn smaller), printed, light.
    std::function<PaperBytes(const QUuid& board, const CardHeights& heights)> boardPDF;
    // The sheet fitted into 1200 × 630 on the paper colour, opaque, light, as JPEG.
    std::function<Bytes(const QUuid& board, const CardHeights& heights)> boardPreviewJPEG;
    // The shot list on A4 pages (595 × 842 points), printed, light.
    std::function<PaperBytes(const QUuid& board)> shotListPDF;
    // The shot list's title and first frames in 1200 × 630, opaque, light, as JPEG.
    std::function<Bytes(const QUuid& board)> shotListPreviewJPEG;
};

}  // namespace wendle
