#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Production/Budget.h"

#include <QString>
#include <QUuid>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// What one block of a board is. Raw strings are the case names.
enum class SectionKind {
    hero, references, logistics, moodboard, cover, idea, approach, nextSteps,
    words, beats, hooks, cutdowns, captions, brief, shots, budget
};
inline constexpr JsonKit::NameTable<SectionKind, 16> sectionKindNames{{
    {SectionKind::hero, "hero"},           {SectionKind::references, "references"},
    {SectionKind::logistics, "logistics"}, {SectionKind::moodboard, "moodboard"},
    {SectionKind::cover, "cover"},         {SectionKind::idea, "idea"},
    {SectionKind::approach, "approach"},   {SectionKind::nextSteps, "nextSteps"},
    {SectionKind::words, "words"},         {SectionKind::beats, "beats"},
    {SectionKind::hooks, "hooks"},         {SectionKind::cutdowns, "cutdowns"},
    {SectionKind::captions, "captions"},   {SectionKind::brief, "brief"},
    {SectionKind::shots, "shots"},         {SectionKind::budget, "budget"},
}};
std::optional<SectionKind> sectionKindFromName(const QString& name);
// Picture sections laid out as a mosaic: references, moodboard, cut-downs.
bool isMosaic(SectionKind kind);
// The kinds whose body is one text panel (its text under "body"): idea,
// approach, next steps, words, beats, hooks, captions.
bool isTextPanel(SectionKind kind);

// A text map compared value by value under canonical equivalence.
using TextMap = std::map<QString, QString>;
bool sameTexts(const TextMap& a, const TextMap& b);

// The frame of one box inside a section, relative to the section's box area.
struct BoxFrame {
    double x = 0, y = 0, width = 0, height = 0;
    std::optional<double> z;  // stacking order shared with the free cards

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }

    bool operator==(const BoxFrame&) const = default;
    JsonKit::Json toJson() const;
    static BoxFrame fromJson(const JsonKit::Json& j);
};

// A video shown on a board: the user's own file, and the board's copy of it
// once one is made.
struct HeroVideo {
    QString path;
    QString name;
    double duration = 0;
    double aspect = 1;
    std::optional<QString> copy;

    // The file to play: the copy when there is one.
    QString file() const { return copy ? *copy : path; }
    // The shape the board lays the video out at: its aspect, held between 1:20
    // and 20:1, or 16:9 when that is no shape (not a finite number above 0: a
    // size that could not be read, or a damaged board).
    double shownAspect() const;
    // The copy when it lies directly in `videosFolder` (the store's) or in one
    // of `otherNames`, the folders found to be that same folder by another path
    // (a linked home), else the user's own file: a copy named anywhere else is
    // never trusted. Decided on the words alone.
    QString fileWithin(const QString& videosFolder, const std::set<QString>& otherNames = {}) const;

    bool operator==(const HeroVideo& o) const;
    JsonKit::Json toJson() const;
    static HeroVideo fromJson(const JsonKit::Json& j);
};

// One block of a board.
struct BoardSection {
    QUuid id;
    SectionKind kind = SectionKind::references;
    QString title;
    std::vector<MediaItem> items;
    TextMap text;  // by key: "body", "goal", "days" ...
    std::optional<double> x, y, width, height;
    std::optional<std::map<QString, BoxFrame>> boxes;
    std::optional<TextMap> fills;
    std::optional<std::vector<QString>> removedRows;
    std::optional<Budget> budget;

    BoardSection() = default;
    BoardSection(QUuid id, SectionKind kind, QString title, std::vector<MediaItem> items = {}, TextMap text = {})
        : id(id), kind(kind), title(std::move(title)), items(std::move(items)), text(std::move(text)) {}

    bool operator==(const BoardSection& o) const;
    JsonKit::Json toJson() const;
    static BoardSection fromJson(const JsonKit::Json& j);
};

// The built-in layouts a board starts from.
enum class LayoutKind { production, pitch, moodboard, story, social, blank };
inline constexpr JsonKit::NameTable<LayoutKind, 6> layoutKindNames{{
    {LayoutKind::production, "production"}, {LayoutKind::pitch, "pitch"}, {LayoutKind::moodboard, "moodboard"},
    {LayoutKind::story, "story"},           {LayoutKind::social, "social"}, {LayoutKind::blank, "blank"},
}};
inline constexpr std::array<LayoutKind, 6> allLayoutKinds{LayoutKind::production, LayoutKind::pitch,
                                                          LayoutKind::moodboard,  LayoutKind::story,
                                                          LayoutKind::social,     LayoutKind::blank};
std::optional<LayoutKind> layoutKindFromName(const QString& name);

// One section a new board of a layout starts with.
struct SectionPlan {
    SectionKind kind;
    QString title;
    double width;
    bool operator==(const SectionPlan& o) const { return kind == o.kind && title == o.title && width == o.width; }
};

// A plan offered in the add-section menu, with its line of explanation.
struct SectionPreset {
    SectionPlan plan;
    QString about;
};

namespace Layouts {

inline constexpr int kBlankShots = 6;

QString title(LayoutKind kind);
QString summary(LayoutKind kind);
std::vector<SectionPlan> sections(LayoutKind kind);
bool includesShotList(LayoutKind kind);
// The layouts a new board can start from.
std::vector<LayoutKind> offered();
SectionPlan budgetPlan();
std::vector<SectionPreset> presets();
// presets() and the budget.
std::vector<SectionPreset> allPresets();
// The width of a section of `section` kind without a width of its own: the
// layout's plan, else production's, else the budget plan, else 560.
double width(LayoutKind layout, SectionKind section);

}  // namespace Layouts
}  // namespace wendle
