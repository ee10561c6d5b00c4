#pragma once
#include "Common/Date.h"
#include "Common/JsonKit.h"
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Board/Palette.h"
#include "WendleCore/Board/Section.h"
#include "WendleCore/Board/SharedList.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleCore/Production/Budget.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleCore/Share/ShareState.h"
#include "WendleCore/Share/ShootDay.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// The mark of a board sent to the user's other computer; while it is there the
// board is only viewed here.
struct BoardAway {
    Date sentAt;

    bool operator==(const BoardAway&) const = default;
    JsonKit::Json toJson() const;
    static BoardAway fromJson(const JsonKit::Json& j);
};

// One project of the planning area, as one value: it refers to stored pictures
// and videos only by name, path or id. Texts compare under canonical
// equivalence; every list member below is computed on each access. Its cards
// and lines are shared lists: a copy of a board shares them, and a change of
// one card leaves every other card shared with the copy.
struct Board {
    QUuid id;
    QString title;
    QString client;
    LayoutKind layout = LayoutKind::blank;
    std::vector<BoardSection> sections;
    std::optional<HeroVideo> hero;  // read through heroVideos()
    std::optional<std::vector<HeroVideo>> heroList;
    SharedList<FreeCard> free;
    SharedList<Line> lines;
    std::vector<ShotScene> scenes;
    Date created;
    Date edited;
    std::optional<QUuid> parent;
    std::optional<QUuid> cover;
    std::optional<QString> tagline;
    std::optional<ShareState> share;
    std::optional<bool> showShotList;
    std::optional<BudgetShare> budgetShare;
    std::optional<PhoneLink> phone;
    std::optional<std::vector<TrashItem>> trash;
    std::optional<QString> backdrop;
    std::optional<Palette::Grid> grid;
    std::optional<std::vector<double>> titleAt;  // read through titlePoint()
    std::optional<BoardAway> away;

    Board() = default;
    // A new board: the layout's sections, and for layouts with a shot list one
    // scene of blank shots numbered from 1.
    Board(QUuid id, QString title, QString client, LayoutKind layout, Date now);

    // The shot a new shot list starts with (medium, handheld, eye level, 25 fps,
    // 35mm), under a new id and with no number yet.
    static Shot blankShot();

    // (160, 110) unless titleAt holds exactly two numbers.
    Point titlePoint() const;
    void setTitlePoint(Point p);

    // heroList when present (even empty), else the one hero, else none.
    std::vector<HeroVideo> heroVideos() const;
    // Sets heroList and makes hero its first video (absent for none).
    void setHeroVideos(std::vector<HeroVideo> videos);

    // The pictures of the sections, then of the free cards; duplicates kept.
    std::vector<MediaItem> allMedia() const;
    // allMedia and the shot frames, the cover picture first.
    std::vector<MediaItem> coverMedia() const;
    // Whether a picture of coverMedia has the id.
    bool showsPicture(const QUuid& picture) const;
    std::vector<Shot> shots() const;
    // Every media file the board still needs: pictures, shot frames, the
    // trash's files and the budgets' receipts. Video copies are not in it.
    std::set<QString> mediaFiles() const;
    // The hero videos, the video cards' and the trashed cards' videos.
    std::vector<HeroVideo> allVideos() const;
    std::set<QString> videoCopies() const;
    // The stacking order for a new item: one above the number of free cards,
    // every free card's z and every placed box's z.
    double nextZ() const;
    // Every video with this path, also in the trash, gets the copy; with
    // `replacing` given, only one without a copy or with one of those.
    void setVideoCopy(const QString& original, const QString& copy,
                      const std::optional<std::set<QString>>& replacing = std::nullopt);

    // The hero or cover section; a "Hero video" section is put first when none.
    std::size_t heroSectionIndex();
    // Where pictures from a video go: references or cut-downs, else a
    // moodboard, else a new "References" section at the end.
    std::size_t framesSectionIndex();

    bool operator==(const Board& o) const;
    JsonKit::Json toJson() const;
    static Board fromJson(const JsonKit::Json& j);
};

void PrintTo(const Board& board, std::ostream* out);

}  // namespace wendle
