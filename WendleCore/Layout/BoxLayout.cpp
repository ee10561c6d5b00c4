#include "WendleCore/Layout/BoxLayout.h"

#include "WendleCore/Layout/BoxPlacing.h"
#include "WendleCore/Layout/SectionSize.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace wendle {

namespace {

const QString videoKey = QStringLiteral("video");
const QString goalKey = QStringLiteral("goal");
const QString deliverablesKey = QStringLiteral("deliverables");
const QString wantsKey = QStringLiteral("wants");
const QString coverKey = QStringLiteral("cover");

constexpr double boxGap = 10;
constexpr double videoGap = 8;

QString keyOf(const HeroVideo& video) { return QStringLiteral("video:") + video.path; }

// The box key of each video, in order: "video:" and its path, and for a later
// video of a path already shown (a camera names the clips of every card
// alike) "video" with its count among them, from 2, before the colon, so that
// each video has a box of its own.
std::vector<QString> keysOf(const std::vector<HeroVideo>& videos) {
    std::vector<QString> out;
    std::map<QString, int> seen;
    for (const HeroVideo& v : videos) {
        const int n = ++seen[v.path];
        out.push_back(n == 1 ? keyOf(v) : QStringLiteral("video%1:").arg(n) + v.path);
    }
    return out;
}
Rect rectOf(const BoxFrame& f) { return Rect(f.x, f.y, f.width, f.height); }
bool hasStored(const BoardSection& section) { return section.boxes.has_value(); }

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

BoxFrames briefFrames(double w, double h) {
    const double b = std::min((h - 20) / 3, 200.0);
    return {{goalKey, Rect(0, 0, w, h - 2 * b - 20)},
            {deliverablesKey, Rect(0, h - 2 * b - 10, w, b)},
            {wantsKey, Rect(0, h - b, w, b)}};
}

// The video on the left at full height, the two text boxes beside it.
BoxFrames portraitFrames(const HeroVideo& video, double w, double h) {
    const double a = video.shownAspect();
    const double vw = std::min(w - 330, h * a);
    const double vh = vw / a;
    const double g = (vh - boxGap) * 0.6;
    return {{keyOf(video), Rect(0, 0, vw, vh)},
            {goalKey, Rect(vw + boxGap, 0, w - vw - boxGap, g)},
            {deliverablesKey, Rect(vw + boxGap, g + boxGap, w - vw - boxGap, vh - g - boxGap)}};
}

// Whether the area is wide enough for the video beside the two text boxes: the
// video's height, which the boxes share, leaves the lower one the smallest
// height a box is kept at. (A narrower area gave boxes of no height, or less.)
bool fitsBeside(const HeroVideo& video, double w, double h) {
    const double a = video.shownAspect();
    const double vh = std::min(w - 330, h * a) / a;
    return (vh - boxGap) * 0.4 >= BoxPlacing::smallestHeight;
}

// The video row on top (in its stored area when it has one), the text below.
BoxFrames rowFrames(const BoardSection& section, const Board& board, double w, double h, bool brief) {
    Rect area(0, 0, w, brief ? h : 0.62 * h);
    if (section.boxes)
        if (const auto it = section.boxes->find(videoKey); it != section.boxes->end()) area = rectOf(it->second);
    BoxFrames out = heroVideoFrames(board, area);
    if (section.kind == SectionKind::hero && brief) return out;
    double bottom = -std::numeric_limits<double>::infinity();
    for (const auto& [key, r] : out) bottom = std::max(bottom, r.maxY());
    const double top = bottom + boxGap;
    const double rest = std::max(h - top, 80.0);
    if (section.kind == SectionKind::cover) {
        out[coverKey] = Rect(0, top, w, std::min(rest, 200.0));
        return out;
    }
    const double g = std::max((rest - boxGap) * 0.6, 80.0);
    out[goalKey] = Rect(0, top, w, g);
    out[deliverablesKey] = Rect(0, top + g + boxGap, w, std::max(rest - g - boxGap, 80.0));
    return out;
}

// Hero videos without a stored place, in a row right of the rightmost stored one.
void placeUnstoredVideos(BoxFrames& frames, const std::map<QString, BoxFrame>& stored,
                         const std::vector<HeroVideo>& videos) {
    const std::vector<QString> keys = keysOf(videos);
    std::optional<Rect> rightmost;
    for (const QString& key : keys) {
        const auto it = stored.find(key);
        if (it == stored.end()) continue;
        const Rect r = rectOf(it->second);
        if (!rightmost || r.maxX() > rightmost->maxX()) rightmost = r;
    }
    if (!rightmost) return;
    double x = rightmost->maxX() + videoGap;
    for (std::size_t i = 0; i < videos.size(); ++i) {
        if (stored.contains(keys[i])) continue;
        const double width = videos[i].shownAspect() * rightmost->h();
        frames[keys[i]] = Rect(x, rightmost->minY(), width, rightmost->h());
        x += width + videoGap;
    }
}

QString capitalised(const QString& key) {
    QString out = key;
    bool start = true;
    for (QChar& c : out) {
        c = start ? c.toUpper() : c.toLower();
        start = c.isSpace();
    }
    return out;
}

}  // namespace

bool isVideoBoxKey(const QString& key) { return key.startsWith(videoKey); }

QString PlacedBox::id() const {
    return section.toString(QUuid::WithoutBraces).toUpper() + u'/' + key;
}

bool hasBriefSection(const Board& board) {
    return std::any_of(board.sections.begin(), board.sections.end(),
                       [](const BoardSection& s) { return s.kind == SectionKind::brief; });
}

std::optional<HeroVideo> portraitHeroVideo(const Board& board) {
    const std::vector<HeroVideo> videos = board.heroVideos();
    // An aspect that is no shape (a video whose size could not be read) is
    // laid out as a wide video, in the row: beside the boxes it would give
    // frames of no size or not a number, which a board file cannot hold.
    if (videos.size() == 1 && videos.front().shownAspect() < 1) return videos.front();
    return std::nullopt;
}

std::optional<std::pair<HeroVideo, std::size_t>> heroVideoOfBox(const Board& board, const QString& key) {
    const std::vector<HeroVideo> videos = board.heroVideos();
    const std::vector<QString> keys = keysOf(videos);
    for (std::size_t i = 0; i < videos.size(); ++i)
        if (keys[i] == key) return std::pair{videos[i], i};
    return std::nullopt;
}

std::vector<QString> heroVideoBoxKeys(const Board& board) {
    std::vector<QString> out = keysOf(board.heroVideos());
    if (out.empty()) out.push_back(videoKey);
    return out;
}

bool removeHeroVideo(Board& board, std::size_t index) {
    std::vector<HeroVideo> videos = board.heroVideos();
    if (index >= videos.size()) return false;
    const std::vector<QString> before = keysOf(videos);
    videos.erase(videos.begin() + static_cast<std::ptrdiff_t>(index));
    const std::vector<QString> after = keysOf(videos);
    for (BoardSection& section : board.sections) {
        if (!section.boxes) continue;
        std::map<QString, BoxFrame>& boxes = *section.boxes;
        // All the old keys go before any new one is set, as a new key may be
        // the old key of another video.
        std::map<QString, BoxFrame> moved;
        bool took = false;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const auto stored = boxes.find(before[i]);
            if (stored == boxes.end()) continue;
            if (i != index) moved.emplace(after[i < index ? i : i - 1], stored->second);
            boxes.erase(stored);
            took = true;
        }
        boxes.merge(moved);
        // A section whose only placed box was the video's is as never placed.
        if (took && boxes.empty()) section.boxes.reset();
    }
    board.setHeroVideos(std::move(videos));
    return true;
}

void removeHeroVideos(Board& board) {
    // The last first: the keys of the videos before it stay as they are.
    for (std::size_t n = board.heroVideos().size(); n > 0; --n) removeHeroVideo(board, n - 1);
    board.setHeroVideos({});
}

std::optional<std::vector<QString>> boxKeys(const BoardSection& section, const Board& board) {
    switch (section.kind) {
    case SectionKind::hero: {
        std::vector<QString> keys = heroVideoBoxKeys(board);
        if (!hasBriefSection(board)) keys.insert(keys.end(), {goalKey, deliverablesKey});
        return keys;
    }
    case SectionKind::cover: {
        std::vector<QString> keys = heroVideoBoxKeys(board);
        keys.push_back(coverKey);
        return keys;
    }
    case SectionKind::brief: return std::vector<QString>{goalKey, deliverablesKey, wantsKey};
    default: return std::nullopt;
    }
}

BoxFrames heroVideoFrames(const Board& board, const Rect& area) {
    const std::vector<HeroVideo> videos = board.heroVideos();
    if (videos.empty()) return {{videoKey, Rect(area.minX(), area.minY(), area.w(), std::min(area.w() * 9 / 16, area.h()))}};
    double sum = 0, widest = 0;
    for (const HeroVideo& v : videos) {
        sum += v.shownAspect();
        widest = std::max(widest, v.shownAspect());
    }
    sum = std::max(sum, 0.1);
    const double rowWidth = area.w() - videoGap * static_cast<double>(videos.size() - 1);
    double h = std::min(rowWidth / sum, area.h());
    // More videos than the area holds (a small stored area, or no width left
    // beside the gaps): rather than boxes of no size or less, the row keeps
    // the smallest height a box is kept at, each video its own shape, and
    // runs on past the area's right edge. That height is lowered only as far
    // as lets the widest video alone fit the area's width.
    double lowest = std::min(BoxPlacing::smallestHeight, area.w() / widest);
    if (!(lowest > 0)) lowest = BoxPlacing::smallestHeight;
    const bool crowded = !(h >= lowest);
    if (crowded) h = lowest;
    BoxFrames out;
    const std::vector<QString> keys = keysOf(videos);
    double x = area.minX();
    for (std::size_t i = 0; i < videos.size(); ++i) {
        const double w = crowded ? videos[i].shownAspect() * h : rowWidth * videos[i].shownAspect() / sum;
        out[keys[i]] = Rect(x, area.minY(), w, h);
        x += w + videoGap;
    }
    return out;
}

BoxFrames defaultBoxFrames(const BoardSection& section, const Board& board, double width, double height) {
    switch (section.kind) {
    case SectionKind::brief: return briefFrames(width, height);
    case SectionKind::hero: {
        const bool brief = hasBriefSection(board);
        if (!brief)
            if (const auto portrait = portraitHeroVideo(board); portrait && fitsBeside(*portrait, width, height))
                return portraitFrames(*portrait, width, height);
        return rowFrames(section, board, width, height, brief);
    }
    case SectionKind::cover: return rowFrames(section, board, width, height, false);
    default: return {};
    }
}

BoxFrames boxFrames(const BoardSection& section, const Board& board, double width, double height) {
    BoxFrames out = defaultBoxFrames(section, board, width, height);
    if (!section.boxes) return out;
    for (const auto& [key, frame] : *section.boxes) out[key] = rectOf(frame);
    placeUnstoredVideos(out, *section.boxes, board.heroVideos());
    return out;
}

std::vector<PlacedBox> placedBoxes(const std::vector<BoardSection>& sections, const SectionFrameMap& frames,
                                   const Board& board, bool forClients) {
    std::vector<PlacedBox> out;
    const bool noVideos = board.heroVideos().empty();
    for (const BoardSection& s : sections) {
        const auto frame = frames.constFind(s.id);
        const auto keys = boxKeys(s, board);
        if (frame == frames.constEnd() || !keys) continue;
        if (forClients && s.kind == SectionKind::brief && !hasStored(s)) continue;
        const Point origin{frame->minX(), frame->minY() + SectionSize::titleStrip};
        const double w = frame->w(), h = frame->h() - SectionSize::titleStrip;
        BoxFrames f = boxFrames(s, board, w, h);
        if (forClients && s.kind == SectionKind::hero && !hasStored(s) && noVideos && f.contains(goalKey)) {
            const double g = (h - boxGap) * 0.6;
            f[goalKey] = Rect(0, 0, w, g);
            f[deliverablesKey] = Rect(0, g + boxGap, w, h - g - boxGap);
        }
        for (const QString& key : *keys) {
            const auto it = f.find(key);
            if (it == f.end()) continue;
            double z = -1;
            if (s.boxes)
                if (const auto stored = s.boxes->find(key); stored != s.boxes->end() && stored->second.z)
                    z = *stored->second.z;
            out.push_back({s.id, key, it->second.offset(origin.x, origin.y), origin, z});
        }
    }
    return out;
}

BoxText boxText(const QString& key, SectionKind kind) {
    if (key == goalKey)
        return {QStringLiteral("Goal"), QStringLiteral("What's the project? Scramble your notes, then Write it up.")};
    if (key == deliverablesKey) {
        if (kind == SectionKind::brief)
            return {QStringLiteral("Deliverables"),
                    QStringLiteral("Hero film · 25–30 s\nCut-downs · 9:16 + 16:9\nStills")};
        return {QStringLiteral("Deliverables"), QStringLiteral("Hero film · 30–45 s · 16:9 + 9:16")};
    }
    if (key == wantsKey)
        return {QStringLiteral("What the client wants"),
                QStringLiteral("Bright daylight\nCandid, relaxed talent\nLabels clear")};
    if (key == coverKey) return {QStringLiteral("Title"), QStringLiteral("Project name, client, month")};
    return {capitalised(key), QString()};
}

BoxFrames pushBoxesClear(BoxFrames frames, const std::vector<Rect>& obstacles, bool sideways) {
    for (std::size_t pass = 0; pass <= obstacles.size(); ++pass) {
        Rect all = Rect::null();
        for (const auto& [key, r] : frames) all = all.united(r);
        std::optional<double> shift;
        for (const Rect& o : obstacles) {
            const bool hit = std::any_of(frames.begin(), frames.end(),
                                         [&](const auto& f) { return overlaps(f.second, o); });
            if (!hit) continue;
            const double s = sideways ? o.maxX() + boxGap - all.minX() : o.maxY() + boxGap - all.minY();
            shift = shift ? std::max(*shift, s) : s;
        }
        if (!shift) break;
        for (auto& [key, r] : frames) r = sideways ? r.offset(*shift, 0) : r.offset(0, *shift);
    }
    return frames;
}

}  // namespace wendle
