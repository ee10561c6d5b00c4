#pragma once
#include "WendleCore/Board/Board.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// The self-contained copy of picked board things with the bytes of their
// pictures: what Copy puts on the clipboard and Paste and Duplicate place.
//
// Its clipboard form is one compact JSON object with the six members "board",
// "cards", "lines", "pictures", "shots" and "media" (stored file name to the
// file's bytes in standard Base64); the records have their board-file form.
// Any program can write that form, so reading it is strict and bounded: an
// object missing a member, a member of the wrong type, bad Base64 or more than
// kLargest bytes is no clip, and media entries no item of the clip uses are
// left out.
struct CardClip {
    static constexpr qint64 kLargest = 256LL * 1024 * 1024;
    // The most the clip's things (cards with their texts, lines, pictures'
    // entries, shots) may take without the files' bytes: that part goes into
    // the board itself, while the files are stored apart.
    static constexpr qint64 kLargestThings = 8LL * 1024 * 1024;

    QUuid board;
    std::vector<FreeCard> cards;
    std::vector<Line> lines;
    std::vector<MediaItem> pictures;
    std::vector<Shot> shots;
    std::map<QString, QByteArray> media;

    // None when a number in it is not finite.
    std::optional<QByteArray> encode() const;
    // The size encode() gives, with the files of `more` (name to size) carried
    // too, reckoned without encoding a file; none when encode() gives none.
    std::optional<qint64> encodedSize(const std::map<QString, qint64>& more = {}) const;
    // The size encode() gives for the clip without its files; none when
    // encode() gives none.
    std::optional<qint64> thingsSize() const;
    static std::optional<CardClip> decode(const QByteArray& bytes);

    // The cards' titles, texts, details, list items and shot summaries,
    // trimmed, the empty ones left out, a blank line between two; none when
    // nothing is left.
    std::optional<QString> text() const;
    // The stored file of the clip's one picture (cards' and loose pictures
    // counted together), when it has exactly one.
    std::optional<QString> lonePicture() const;
    // The media files the cards, pictures and shots' frames use, in that order.
    std::vector<QString> filesUsed() const;

    bool operator==(const CardClip&) const = default;
};

}  // namespace wendle
