/*
 * Changes a board's sections through a FeatureHost, holding no board data itself: the host
 * supplies a board handle for reading, applies edits passed to update as lambdas and keeps the
 * picks. The object's own state is the two pending delete questions, which emit changed when they
 * change. deleteSection and deleteRow either set such a question or call the removing method,
 * which asks nothing, so a confirmed delete can call it directly. Methods that edit the board
 * clear the last record first, and file or pick clean-up follows the update.
 */
#include "WendleModel/Sections/BoardSections.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionSnap.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

bool rowWritten(const QString& text) { return !text.trimmed().isEmpty(); }

// Text in any of its boxes, or the costs of its budget.
bool anyWritten(const BoardSection& section) {
    // A budget can hold costs while every text box is blank, so it is checked apart.
    if (section.budget && section.budget->hasContent()) return true;
    return std::any_of(section.text.begin(), section.text.end(), [](const auto& e) { return rowWritten(e.second); });
}

bool onlyHeroSection(const BoardSection& section, const Board& board) {
    return section.kind == SectionKind::hero &&
           std::count_if(board.sections.begin(), board.sections.end(),
                         [](const BoardSection& s) { return s.kind == SectionKind::hero; }) == 1;
}

// Points into the board's own vector, so it is valid while that board lives and its sections stay
// unchanged; null when the id is absent.
const BoardSection* sectionWithId(const Board& board, const QUuid& id) {
    const auto s = std::find_if(board.sections.begin(), board.sections.end(), [&](const BoardSection& x) { return x.id == id; });
    return s == board.sections.end() ? nullptr : &*s;
}

// Moves the section to `frame`; boxes lying wholly outside the old body stay
// where they were on the board.
void placeSectionAt(Board& b, const QUuid& id, const Rect& frame, bool resized) {
    // Taken once before anything is written: it gives the pins their values and the old frame from
    // which the move is measured.
    const SectionFrameMap frames = sectionFrames(b.sections, b);
    for (BoardSection& s : b.sections) {
        const auto f = frames.constFind(s.id);
        // A default place that overflowed to infinity stays a default: a
        // board holding it could not be written.
        if ((s.x && s.y) || f == frames.cend() || !std::isfinite(f->minX()) || !std::isfinite(f->minY())) continue;
        s.x = f->minX();
        s.y = f->minY();
    }
    const auto section = std::find_if(b.sections.begin(), b.sections.end(), [&](const BoardSection& s) { return s.id == id; });
    if (section == b.sections.end() || !frames.contains(id)) return;
    const Rect old = frames.value(id);
    section->x = frame.minX();
    section->y = frame.minY();
    if (resized) {
        section->width = std::max(frame.w(), SectionSnap::kMinWidth);
        section->height = std::max(frame.h(), SectionSnap::kMinHeight);
    }
    // The distance moved, for example 50 when the left edge goes from 100 to 150. Without a move
    // the boxes need no correction, even if the size changed.
    const double dx = *section->x - old.minX(), dy = *section->y - old.minY();
    if ((dx == 0 && dy == 0) || !section->boxes) return;
    const double bodyW = old.w(), bodyH = old.h() - 34;
    for (auto& [key, box] : *section->boxes) {
        // Box places count from the section's corner. The test is strict, so a box whose right
        // edge is exactly 0 lies outside; with a move of 50 its x of -80 becomes -130 and its spot
        // on the board stays.
        const bool meets = box.x < bodyW && box.maxX() > 0 && box.y < bodyH && box.maxY() > 0;
        if (meets) continue;
        box.x -= dx;
        box.y -= dy;
    }
}

}  // namespace

// The host is kept by reference and must outlive this object.
BoardSections::BoardSections(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {}

BoardSections::~BoardSections() = default;

// The pick is set last, so it holds whatever the clearing calls did to it.
void BoardSections::pickSection(const QUuid& section) {
    host_.setSelection(std::nullopt);
    host_.setEditing(std::nullopt);
    host_.setMarked({});
    host_.setActiveBox(std::nullopt);
    host_.setPickedShot(std::nullopt);
    host_.setPickedSection(section);
}

const std::optional<QUuid>& BoardSections::askDeleteSection() const { return askDeleteSection_; }

// Setting the same value again emits nothing. Removing a section does not clear the question;
// passing nullopt does.
void BoardSections::setAskDeleteSection(std::optional<QUuid> value) {
    if (askDeleteSection_ == value) return;
    askDeleteSection_ = std::move(value);
    emit changed();
}

const std::optional<ActiveBox>& BoardSections::askDeleteRow() const { return askDeleteRow_; }

void BoardSections::setAskDeleteRow(std::optional<ActiveBox> value) {
    if (askDeleteRow_ == value) return;
    askDeleteRow_ = std::move(value);
    emit changed();
}

// Pictures or written content are enough to ask. A blank hero section asks too when it is the last
// one and videos would go with it.
bool BoardSections::sectionNeedsAsking(const BoardSection& section, const Board& board) {
    if (!section.items.empty() || anyWritten(section)) return true;
    return onlyHeroSection(section, board) && !board.heroVideos().empty();
}

QString BoardSections::sectionDeleteMessage(const BoardSection& section, const Board& board) {
    const std::size_t videos = onlyHeroSection(section, board) ? board.heroVideos().size() : 0;
    return WendleWords::sectionDeleteMessage(section.items.size(), videos, anyWritten(section));
}

void BoardSections::deleteSection(const QUuid& section, const QUuid& boardId) {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    const BoardSection* found = board ? sectionWithId(*board, section) : nullptr;
    // A section already gone asks nothing and clears the host's pick.
    if (!found) return host_.setPickedSection(std::nullopt);
    if (sectionNeedsAsking(*found, *board)) return setAskDeleteSection(section);
    removeSection(section, boardId);
}

void BoardSections::removeSection(const QUuid& section, const QUuid& boardId) {
    host_.clearLastRecord();
    std::vector<QString> files;
    host_.update(boardId, [&](Board& board) {
        const auto at = std::find_if(board.sections.begin(), board.sections.end(),
                                     [&](const BoardSection& s) { return s.id == section; });
        if (at == board.sections.end()) return;
        // Names are gathered before erase invalidates `at`, and handed over after the update; they
        // stay empty when the section is missing.
        for (const MediaItem& m : at->items) files.push_back(m.file);
        if (at->budget)
            for (const QString& receipt : at->budget->receiptFiles()) files.push_back(receipt);
        const bool hero = at->kind == SectionKind::hero;
        // Must be read before the erase. A cover that showed no picture even before stays
        // untouched, and a true value means cover is set, so it can be dereferenced below.
        const bool coverShown = board.cover && board.showsPicture(*board.cover);
        board.sections.erase(at);
        // The cover goes with its picture.
        if (coverShown && !board.showsPicture(*board.cover)) board.cover.reset();
        const bool heroLeft = std::any_of(board.sections.begin(), board.sections.end(),
                                          [](const BoardSection& s) { return s.kind == SectionKind::hero; });
        // The videos go with the boxes placed for them in the other sections.
        if (hero && !heroLeft) removeHeroVideos(board);
    });
    for (const QString& file : files) host_.giveUpFile(file);
    if (host_.pickedSection() == section) host_.setPickedSection(std::nullopt);
}

void BoardSections::deleteRow(const QString& key, const QUuid& section, const QUuid& boardId) {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    const BoardSection* found = board ? sectionWithId(*board, section) : nullptr;
    if (!found) return;
    const auto text = found->text.find(key);
    if (text != found->text.end() && rowWritten(text->second)) return setAskDeleteRow(ActiveBox{section, key, false});
    removeRow(key, section, boardId);
}

void BoardSections::removeRow(const QString& key, const QUuid& section, const QUuid& boardId) {
    host_.clearLastRecord();
    host_.update(boardId, [&](Board& board) {
        for (BoardSection& s : board.sections) {
            // Rows come off logistics sections; for another kind the board is left as it is.
            if (s.id != section || s.kind != SectionKind::logistics) continue;
            std::vector<QString> rows = s.removedRows.value_or(std::vector<QString>{});
            if (std::find(rows.begin(), rows.end(), key) == rows.end()) rows.push_back(key);
            s.removedRows = std::move(rows);
            s.text.erase(key);
            return;
        }
    });
    const std::optional<ActiveBox>& active = host_.activeBox();
    if (active && active->section == section && active->key == key) host_.setActiveBox(std::nullopt);
}

void BoardSections::bringBackRow(const QString& key, const QUuid& section, const QUuid& boardId) {
    host_.clearLastRecord();
    host_.update(boardId, [&](Board& board) {
        for (BoardSection& s : board.sections) {
            if (s.id != section || !s.removedRows) continue;
            std::erase(*s.removedRows, key);
            // With one key listed, bringing it back leaves no list rather than an empty one. Its
            // erased text does not return here.
            if (s.removedRows->empty()) s.removedRows.reset();
            return;
        }
    });
}

void BoardSections::placeSection(const QUuid& section, const Rect& frame, bool resized, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { placeSectionAt(b, section, frame, resized); });
    // Follows the update, so the growth sees the new place.
    host_.growIfNeeded(board);
}

void BoardSections::resetSections(const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [](Board& b) {
        for (BoardSection& s : b.sections) {
            s.x.reset();
            s.y.reset();
            s.width.reset();
            s.height.reset();
            s.boxes.reset();
        }
    });
}

std::optional<QUuid> BoardSections::sectionHolding(const QUuid& picture, const QUuid& boardId) const {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    if (!board) return std::nullopt;
    // The first match in board order wins; a missing board and an unheld picture both give
    // nullopt.
    for (const BoardSection& s : board->sections)
        if (std::any_of(s.items.begin(), s.items.end(), [&](const MediaItem& m) { return m.id == picture; })) return s.id;
    return std::nullopt;
}

}  // namespace wendle
