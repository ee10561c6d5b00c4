/*
 * Splits each delete into a method that may ask and one that acts. deleteSection and deleteRow
 * look at the current board and either store a question or go straight on to removeSection and
 * removeRow, which ask nothing and so can also carry out a confirmed delete. Removals and
 * bringBackRow drop lastRecord_ first and edit the board inside update; after a removal, a pick or
 * active box pointing at the removed thing is cleared.
 */
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>

// Deleting sections and call-sheet rows: a question first when something the
// user wrote or placed would go, at once when they are blank. The files of a
// removed section wait for quit, so Undo brings it back whole.
namespace wendle {

namespace {

// Spaces and line breaks alone count as blank.
bool written(const QString& text) { return !text.trimmed().isEmpty(); }

bool anyWritten(const BoardSection& section) {
    return std::any_of(section.text.begin(), section.text.end(), [](const auto& e) { return written(e.second); });
}

// True when deleting this section would leave the board with no hero section; with two hero
// sections it is false for both.
bool onlyHeroSection(const BoardSection& section, const Board& board) {
    return section.kind == SectionKind::hero &&
           std::count_if(board.sections.begin(), board.sections.end(),
                         [](const BoardSection& s) { return s.kind == SectionKind::hero; }) == 1;
}

const BoardSection* findSection(const Board& board, const QUuid& id) {
    const auto s = std::find_if(board.sections.begin(), board.sections.end(), [&](const BoardSection& x) { return x.id == id; });
    return s == board.sections.end() ? nullptr : &*s;
}

}  // namespace

bool WendleModel::sectionNeedsAsking(const BoardSection& section, const Board& board) {
    if (!section.items.empty() || anyWritten(section)) return true;
    return onlyHeroSection(section, board) && !board.heroVideos().empty();
}

// Videos are counted just for the last hero section, the one whose removal empties them; otherwise
// the message gets 0.
QString WendleModel::sectionDeleteMessage(const BoardSection& section, const Board& board) {
    const std::size_t videos = onlyHeroSection(section, board) ? board.heroVideos().size() : 0;
    return WendleWords::sectionDeleteMessage(section.items.size(), videos, anyWritten(section));
}

void WendleModel::deleteSection(const QUuid& section, const QUuid& boardId) {
    onModelThread();
    const BoardHandle board = boardHandle(boardId);
    const BoardSection* found = board ? findSection(*board, section) : nullptr;
    // An id that is no longer on the board just clears the pick.
    if (!found) return setPickedSection(std::nullopt);
    if (sectionNeedsAsking(*found, *board)) return setAskDeleteSection(section);
    removeSection(section, boardId);
}

void WendleModel::removeSection(const QUuid& section, const QUuid& boardId) {
    onModelThread();
    lastRecord_.reset();
    std::vector<QString> files;
    update(boardId, [&](Board& board) {
        const auto at = std::find_if(board.sections.begin(), board.sections.end(),
                                     [&](const BoardSection& s) { return s.id == section; });
        if (at == board.sections.end()) return;
        // File names and the kind are copied out before erase, which destroys the section and
        // leaves `at` invalid.
        for (const MediaItem& m : at->items) files.push_back(m.file);
        if (at->budget)
            for (const QString& receipt : at->budget->receiptFiles()) files.push_back(receipt);
        const bool hero = at->kind == SectionKind::hero;
        board.sections.erase(at);
        const bool heroLeft = std::any_of(board.sections.begin(), board.sections.end(),
                                          [](const BoardSection& s) { return s.kind == SectionKind::hero; });
        // Hero videos belong to the board, so they stay while another hero section remains.
        if (hero && !heroLeft) board.setHeroVideos({});
    });
    // The list is empty when the section was not found, so nothing is given up then.
    for (const QString& file : files) giveUpFile(file);
    if (pickedSection_ == section) setPickedSection(std::nullopt);
}

void WendleModel::deleteRow(const QString& key, const QUuid& section, const QUuid& boardId) {
    onModelThread();
    const BoardHandle board = boardHandle(boardId);
    const BoardSection* found = board ? findSection(*board, section) : nullptr;
    if (!found) return;
    const auto text = found->text.find(key);
    if (text != found->text.end() && written(text->second)) return setAskDeleteRow(ActiveBox{section, key, false});
    removeRow(key, section, boardId);
}

void WendleModel::removeRow(const QString& key, const QUuid& section, const QUuid& boardId) {
    onModelThread();
    lastRecord_.reset();
    update(boardId, [&](Board& board) {
        for (BoardSection& s : board.sections) {
            if (s.id != section || s.kind != SectionKind::logistics) continue;
            // Taking off the same key twice lists it once; a section without a list starts from an
            // empty one.
            std::vector<QString> rows = s.removedRows.value_or(std::vector<QString>{});
            if (std::find(rows.begin(), rows.end(), key) == rows.end()) rows.push_back(key);
            s.removedRows = std::move(rows);
            s.text.erase(key);
            return;
        }
    });
    if (activeBox_ && activeBox_->section == section && activeBox_->key == key) setActiveBox(std::nullopt);
}

void WendleModel::bringBackRow(const QString& key, const QUuid& section, const QUuid& boardId) {
    onModelThread();
    lastRecord_.reset();
    update(boardId, [&](Board& board) {
        for (BoardSection& s : board.sections) {
            if (s.id != section || !s.removedRows) continue;
            std::erase(*s.removedRows, key);
            // An emptied list goes back to no list; the text erased by removeRow is not restored
            // here.
            if (s.removedRows->empty()) s.removedRows.reset();
            return;
        }
    });
}

}  // namespace wendle
