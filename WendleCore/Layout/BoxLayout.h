#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleCore/Layout/SectionFrames.h"

#include <QString>
#include <QUuid>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace wendle {

// The boxes of hero, cover and brief sections: the text boxes ("goal",
// "deliverables", "wants", "cover") and the hero video frames ("video:" and
// the video's path; "video" for the row of a board without hero videos).
// Box frames are in box-area coordinates: (0, 0) is the top-left corner of
// the section below its title strip.

// Frames by box key; a later frame under the same key replaces the earlier.
using BoxFrames = std::map<QString, Rect>;

// One box as the board draws it.
struct PlacedBox {
    QUuid section;
    QString key;
    Rect frame;    // board coordinates
    Point origin;  // the top-left corner of the section's box area, on the board
    double z = -1;  // the stored stacking order, or -1 when none is stored

    // The section id as upper-case hyphenated text, "/", the key.
    QString id() const;
    bool operator==(const PlacedBox&) const = default;
};

// The label of a box and the text it shows while empty.
struct BoxText {
    QString label;
    QString placeholder;
    bool operator==(const BoxText&) const = default;
};

// Keys beginning "video": the hero video boxes.
bool isVideoBoxKey(const QString& key);
bool hasBriefSection(const Board& board);
// The board's hero video when it is its only one and taller than wide (an
// aspect above 0 and below 1).
std::optional<HeroVideo> portraitHeroVideo(const Board& board);
// The first hero video that a video box key names, with its index in
// heroVideos(); nothing for "video" and for keys of videos the board lost.
std::optional<std::pair<HeroVideo, std::size_t>> heroVideoOfBox(const Board& board, const QString& key);

// "video:" and the path of each hero video, in order ("video2:", "video3:"
// and so on before the path for later videos of a path already there); "video"
// when there are none.
std::vector<QString> heroVideoBoxKeys(const Board& board);
// Takes the hero video at `index` off the board with the box placed for it in
// each section; the videos after it keep the boxes they had, under their keys
// as they now are (a later video of its path moves up to its key). False, and
// nothing changed, past the last video.
bool removeHeroVideo(Board& board, std::size_t index);
// Takes every hero video off the board, each with its boxes, as removeHeroVideo.
void removeHeroVideos(Board& board);
// A section's box keys in drawing order; nothing for a kind without boxes.
std::optional<std::vector<QString>> boxKeys(const BoardSection& section, const Board& board);
// The hero videos side by side in `area`, 8 apart, all of one height; more
// than the area holds keep a box's smallest height and run on past its right edge.
BoxFrames heroVideoFrames(const Board& board, const Rect& area);
// The boxes' frames before the user has placed any, for a box area of
// width × height.
BoxFrames defaultBoxFrames(const BoardSection& section, const Board& board, double width, double height);
// The frames the section shows: its stored places laid over the defaults; a
// hero video with no stored place goes right of the rightmost stored video box.
BoxFrames boxFrames(const BoardSection& section, const Board& board, double width, double height);
// Every box of the sections that have a frame, section after section in key
// order. `forClients`: the pages clients see leave out a never-placed brief
// section and give a never-placed hero section without videos all its height
// for its text.
std::vector<PlacedBox> placedBoxes(const std::vector<BoardSection>& sections, const SectionFrameMap& frames,
                                   const Board& board, bool forClients);
BoxText boxText(const QString& key, SectionKind kind);
// The frames moved together, down (or right when `sideways`), each pass 10
// past the farthest obstacle they meet, until they meet none; at most one
// pass more than there are obstacles.
BoxFrames pushBoxesClear(BoxFrames frames, const std::vector<Rect>& obstacles, bool sideways);

}  // namespace wendle
