/*
 * Builds a board from its layout, answers questions about its contents and converts it to and from
 * JSON. The lists are gathered afresh on each call and build on one another: showsPicture searches
 * coverMedia, which extends allMedia, and videoCopies filters allVideos, which starts from
 * heroVideos. A hero video can sit in two members, a single one and a list, so code that changes
 * one has to touch both. heroSectionIndex and framesSectionIndex look like plain lookups but may
 * add a section.
 */
#include "WendleCore/Board/Board.h"

#include "Common/JsonRecord.h"
#include "Common/Text.h"

#include <algorithm>
#include <ostream>

namespace wendle {

constexpr auto awayFields = JsonRecord::fields(JsonRecord::field("sentAt", &BoardAway::sentAt));

JsonKit::Json BoardAway::toJson() const { return JsonRecord::write(*this, awayFields); }

BoardAway BoardAway::fromJson(const JsonKit::Json& j) { return JsonRecord::read<BoardAway>(j, awayFields); }

Shot Board::blankShot() {
    Shot s;
    s.id = QUuid::createUuid();
    s.framing = Framing::medium;
    s.angle = QStringLiteral("Eye level");
    s.movement = Movement::handheld;
    s.lens = QStringLiteral("35mm");
    s.fps = QStringLiteral("25");
    return s;
}

Board::Board(QUuid id, QString title, QString client, LayoutKind layout, Date now)
    : id(id), title(std::move(title)), client(std::move(client)), layout(layout), created(now), edited(now) {
    // Set when the layout plans a shots section. A layout with a shot list but no such section
    // still gets "Scene 1", with no shots in it.
    bool hasShots = false;
    for (const SectionPlan& plan : Layouts::sections(layout)) {
        sections.emplace_back(QUuid::createUuid(), plan.kind, plan.title);
        hasShots = hasShots || plan.kind == SectionKind::shots;
    }
    if (Layouts::includesShotList(layout)) {
        ShotScene scene{QUuid::createUuid(), QStringLiteral("Scene 1"), QString(), QString(), {}};
        if (hasShots)
            for (int i = 0; i < Layouts::kBlankShots; ++i) scene.shots.push_back(blankShot());
        scenes.push_back(std::move(scene));
        ShotList::renumber(scenes);
    }
}

double Board::nextZ() const {
    // The count is a floor for boards whose cards carry no z: three such cards give 4, and a
    // placed box with z 9 beside them raises the result to 10.
    double top = static_cast<double>(free.size());
    for (const FreeCard& card : free)
        if (card.z) top = std::max(top, *card.z);
    for (const BoardSection& section : sections)
        if (section.boxes)
            for (const auto& [key, box] : *section.boxes)
                if (box.z) top = std::max(top, *box.z);
    return top + 1;
}

Point Board::titlePoint() const {
    if (titleAt && titleAt->size() == 2) return {(*titleAt)[0], (*titleAt)[1]};
    return {160, 110};
}

void Board::setTitlePoint(Point p) { titleAt = std::vector<double>{p.x, p.y}; }

std::vector<HeroVideo> Board::heroVideos() const {
    if (heroList) return *heroList;
    if (hero) return {*hero};
    return {};
}

void Board::setHeroVideos(std::vector<HeroVideo> videos) {
    // The first video is copied before the next line moves the list away. An empty list is still
    // stored, so heroVideos then gives none instead of falling back to a single hero.
    hero = videos.empty() ? std::nullopt : std::optional<HeroVideo>(videos.front());
    heroList = std::move(videos);
}

std::vector<MediaItem> Board::allMedia() const {
    std::vector<MediaItem> out;
    for (const BoardSection& s : sections) out.insert(out.end(), s.items.begin(), s.items.end());
    for (const FreeCard& c : free)
        if (c.media) out.push_back(*c.media);
    return out;
}

std::vector<MediaItem> Board::coverMedia() const {
    auto out = allMedia();
    for (const ShotScene& scene : scenes)
        for (const Shot& s : scene.shots)
            if (s.frame) out.push_back(*s.frame);
    if (cover) {
        // Only the first match moves and the rest keep their order: pictures a, b, c with cover c
        // become c, a, b. A cover id that matches no picture leaves the list as it was.
        auto it = std::find_if(out.begin(), out.end(), [&](const MediaItem& m) { return m.id == *cover; });
        if (it != out.end()) std::rotate(out.begin(), it, it + 1);
    }
    return out;
}

bool Board::showsPicture(const QUuid& picture) const {
    const std::vector<MediaItem> shown = coverMedia();
    return std::any_of(shown.begin(), shown.end(), [&](const MediaItem& m) { return m.id == picture; });
}

std::vector<Shot> Board::shots() const {
    std::vector<Shot> out;
    for (const ShotScene& scene : scenes) out.insert(out.end(), scene.shots.begin(), scene.shots.end());
    return out;
}

// Being a set, it names a file once however many pictures use it. Files named only by trashed
// items or receipts count too; left out, they would look unused to a caller.
std::set<QString> Board::mediaFiles() const {
    std::set<QString> out;
    for (const MediaItem& m : allMedia()) out.insert(m.file);
    for (const ShotScene& scene : scenes)
        for (const Shot& s : scene.shots)
            if (s.frame) out.insert(s.frame->file);
    if (trash)
        for (const TrashItem& t : *trash)
            for (const QString& f : t.files()) out.insert(f);
    for (const BoardSection& s : sections)
        if (s.budget)
            for (const QString& f : s.budget->receiptFiles()) out.insert(f);
    return out;
}

std::vector<HeroVideo> Board::allVideos() const {
    auto out = heroVideos();
    for (const FreeCard& c : free)
        if (c.video) out.push_back(*c.video);
    if (trash)
        for (const TrashItem& t : *trash)
            if (t.card && t.card->video) out.push_back(*t.card->video);
    return out;
}

std::set<QString> Board::videoCopies() const {
    std::set<QString> out;
    for (const HeroVideo& v : allVideos())
        if (v.copy) out.insert(*v.copy);
    return out;
}

void Board::setVideoCopy(const QString& original, const QString& copy, const std::optional<std::set<QString>>& replacing) {
    // With `replacing` given as {a}, a video of this path whose copy is a or absent takes the new
    // copy, and one whose copy is b keeps it. An empty set reaches just the videos without a copy,
    // while no set at all overwrites whatever copy is there.
    const auto takes = [&](const HeroVideo& v) {
        return v.path == original && (!replacing || !v.copy || replacing->count(*v.copy));
    };
    const auto set = [&](HeroVideo& v) {
        if (takes(v)) v.copy = copy;
    };
    if (hero) set(*hero);
    if (heroList)
        for (HeroVideo& v : *heroList) set(v);
    // Cards are tested through the const list, and a writable one is asked for only on a match:
    // changing a card ends its sharing with copies of the board, so cards that don't match stay
    // shared.
    for (std::size_t i = 0; i < free.size(); ++i)
        if (const FreeCard& c = std::as_const(free)[i]; c.video && takes(*c.video)) set(*free[i].video);
    if (trash)
        for (TrashItem& t : *trash)
            if (t.card && t.card->video) set(*t.card->video);
}

std::size_t Board::heroSectionIndex() {
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i].kind == SectionKind::hero || sections[i].kind == SectionKind::cover) return i;
    // Inserting at the front moves the other sections up by one, so section indexes and references
    // taken before this call no longer hold.
    sections.insert(sections.begin(), BoardSection(QUuid::createUuid(), SectionKind::hero, QStringLiteral("Hero video")));
    return 0;
}

std::size_t Board::framesSectionIndex() {
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i].kind == SectionKind::references || sections[i].kind == SectionKind::cutdowns) return i;
    // A separate second pass, so a moodboard standing earlier can't win: with a moodboard at 0 and
    // cut-downs at 2 the result is 2.
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i].kind == SectionKind::moodboard) return i;
    sections.emplace_back(QUuid::createUuid(), SectionKind::references, QStringLiteral("References"));
    return sections.size() - 1;
}

bool Board::operator==(const Board& o) const {
    // Absent and present differ even when the present text is empty, so a tagline cleared to
    // nothing is not equal to one never set.
    const auto sameOptionalText = [](const std::optional<QString>& a, const std::optional<QString>& b) {
        return a.has_value() == b.has_value() && (!a || Text::same(*a, *b));
    };
    return id == o.id && Text::same(title, o.title) && Text::same(client, o.client) && layout == o.layout &&
           sections == o.sections && hero == o.hero && heroList == o.heroList && free == o.free &&
           lines == o.lines && scenes == o.scenes && created == o.created && edited == o.edited &&
           parent == o.parent && cover == o.cover && sameOptionalText(tagline, o.tagline) && share == o.share &&
           showShotList == o.showShotList && budgetShare == o.budgetShare && phone == o.phone && trash == o.trash &&
           sameOptionalText(backdrop, o.backdrop) && grid == o.grid && titleAt == o.titleAt && away == o.away;
}

// toJson and fromJson share this table, so a new member needs a row here to survive saving, and a
// term in operator== to count in comparisons. layout and grid carry a table of names as well.
constexpr auto boardFields = JsonRecord::fields(
    JsonRecord::field("id", &Board::id),
    JsonRecord::field("title", &Board::title),
    JsonRecord::field("client", &Board::client),
    JsonRecord::field("layout", &Board::layout, layoutKindNames),
    JsonRecord::field("sections", &Board::sections),
    JsonRecord::field("hero", &Board::hero),
    JsonRecord::field("heroList", &Board::heroList),
    JsonRecord::field("free", &Board::free),
    JsonRecord::field("lines", &Board::lines),
    JsonRecord::field("scenes", &Board::scenes),
    JsonRecord::field("created", &Board::created),
    JsonRecord::field("edited", &Board::edited),
    JsonRecord::field("parent", &Board::parent),
    JsonRecord::field("cover", &Board::cover),
    JsonRecord::field("tagline", &Board::tagline),
    JsonRecord::field("share", &Board::share),
    JsonRecord::field("showShotList", &Board::showShotList),
    JsonRecord::field("budgetShare", &Board::budgetShare),
    JsonRecord::field("phone", &Board::phone),
    JsonRecord::field("trash", &Board::trash),
    JsonRecord::field("backdrop", &Board::backdrop),
    JsonRecord::field("grid", &Board::grid, Palette::gridNames),
    JsonRecord::field("titleAt", &Board::titleAt),
    JsonRecord::field("away", &Board::away));

JsonKit::Json Board::toJson() const {
    return JsonRecord::write(*this, boardFields);
}

Board Board::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<Board>(j, boardFields);
}

void PrintTo(const Board& board, std::ostream* out) {
    // Written without the share and phone records, which hold secrets.
    Board shown = board;
    // Dropped from the copy only: the output below still asks the original board whether each
    // record was there, and marks it with " +share" or " +phone".
    shown.share.reset();
    shown.phone.reset();
    *out << "Board " << shown.toJson().dump() << (board.share ? " +share" : "") << (board.phone ? " +phone" : "");
}

}  // namespace wendle
