#include "WendleModel/WendleModel.h"

#include "WendleCore/Board/CallSheetRows.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/ShotGridKeys.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Lines/BoardLines.h"

#include <algorithm>
#include <iterator>

// Focus and the page. The rules run inside the setters, right after the new
// value is stored, so no caller can skip them: one kind of pick at a time;
// another page lets go of the marks, section, box and shot picked on the page
// before and ends line mode; opening a board starts copying its outside videos into the store.
namespace wendle {

void WendleModel::setScreen(Screen value) {
    onModelThread();
    const Screen before = screen_;
    publish(screen_, value, Field::screen);
    if (screen_ == before) return;
    // What was picked on the board left is no pick on the page shown now,
    // and a line half begun there is not drawn on the next board.
    setSelection(std::nullopt);
    setEditing(std::nullopt);
    dropVanishedPicks();
    lines_->setLineMode(false);
    if (screen_.kind == Screen::Kind::board) videos_->copyVideosIn(std::vector<QUuid>{screen_.id});
}

const std::optional<QUuid>& WendleModel::selection() const {
    onModelThread();
    return selection_;
}

void WendleModel::setSelection(std::optional<QUuid> value) {
    onModelThread();
    publish(selection_, value, Field::selection);
    if (!selection_) return;
    clearFocus(activeBox_, Field::activeBox);
    clearSectionAndShot();
}

const std::optional<QUuid>& WendleModel::editing() const {
    onModelThread();
    return editing_;
}

void WendleModel::setEditing(std::optional<QUuid> value) {
    onModelThread();
    publish(editing_, value, Field::editing);
    if (!editing_) return;
    clearFocus(activeBox_, Field::activeBox);
    clearSectionAndShot();
}

const std::optional<ActiveBox>& WendleModel::activeBox() const {
    onModelThread();
    return activeBox_;
}

void WendleModel::setActiveBox(std::optional<ActiveBox> value) {
    onModelThread();
    publish(activeBox_, std::move(value), Field::activeBox);
    if (activeBox_) clearSectionAndShot();
}

void WendleModel::clearSectionAndShot() {
    clearFocus(pickedSection_, Field::pickedSection);
    clearFocus(pickedShot_, Field::pickedShot);
}

const std::optional<QUuid>& WendleModel::pickedShot() const {
    onModelThread();
    return pickedShot_;
}

void WendleModel::setPickedShot(std::optional<QUuid> value) {
    onModelThread();
    publish(pickedShot_, value, Field::pickedShot);
    if (!pickedShot_) return;
    clearFocus(selection_, Field::selection);
    clearFocus(editing_, Field::editing);
    publish(marked_, {}, Field::marked);
    clearFocus(activeBox_, Field::activeBox);
    clearFocus(pickedSection_, Field::pickedSection);
}

const std::optional<QUuid>& WendleModel::pickedSection() const {
    onModelThread();
    return pickedSection_;
}

void WendleModel::setPickedSection(std::optional<QUuid> value) {
    onModelThread();
    publish(pickedSection_, value, Field::pickedSection);
    if (pickedSection_) clearFocus(pickedShot_, Field::pickedShot);
}

const std::set<QUuid>& WendleModel::marked() const {
    onModelThread();
    return marked_;
}

void WendleModel::setMarked(std::set<QUuid> value) {
    onModelThread();
    publish(marked_, std::move(value), Field::marked);
}

void WendleModel::dropVanishedPicks() {
    const BoardHandle board = screen_.kind == Screen::Kind::board ? boardHandle(screen_.id) : nullptr;
    // What can be marked: cards, lines and the pictures of sections.
    std::set<QUuid> held;
    if (board) {
        for (const FreeCard& card : board->free) held.insert(card.id);
        for (const Line& line : board->lines) held.insert(line.id);
        for (const BoardSection& section : board->sections)
            for (const MediaItem& item : section.items) held.insert(item.id);
    }
    std::set<QUuid> marked;
    std::set_intersection(marked_.begin(), marked_.end(), held.begin(), held.end(), std::inserter(marked, marked.end()));
    if (marked != marked_) setMarked(std::move(marked));
    const auto section = [&](const QUuid& id) -> const BoardSection* {
        if (!board) return nullptr;
        const auto found = std::find_if(board->sections.begin(), board->sections.end(),
                                        [&](const BoardSection& s) { return s.id == id; });
        return found == board->sections.end() ? nullptr : &*found;
    };
    if (pickedSection_ && !section(*pickedSection_)) setPickedSection(std::nullopt);
    if (pickedShot_) {
        const std::vector<Shot> shots = board ? board->shots() : std::vector<Shot>();
        if (std::none_of(shots.begin(), shots.end(), [&](const Shot& shot) { return shot.id == *pickedShot_; }))
            setPickedShot(std::nullopt);
    }
    if (activeBox_ && !boxStays(*activeBox_, board.get())) setActiveBox(std::nullopt);
}

// A box goes with its section; a hero video's box with its video, a call-sheet
// row's with the row, a shot grid's with its shot or scene.
bool WendleModel::boxStays(const ActiveBox& box, const Board* board) {
    if (!board) return false;
    const auto found = std::find_if(board->sections.begin(), board->sections.end(),
                                    [&](const BoardSection& s) { return s.id == box.section; });
    if (found == board->sections.end()) return false;
    if (isVideoBoxKey(box.key)) {
        const std::vector<QString> videoKeys = heroVideoBoxKeys(*board);
        return std::find(videoKeys.begin(), videoKeys.end(), box.key) != videoKeys.end();
    }
    if (found->kind == SectionKind::logistics && callSheetRow(box.key)) return !callSheetRowRemoved(*found, box.key);
    if (const std::optional<QUuid> shot = ShotGridKeys::shotOf(box.key))
        return ShotList::locate(*shot, board->scenes).has_value();
    if (const std::optional<QUuid> scene = ShotGridKeys::sceneOf(box.key))
        return std::any_of(board->scenes.begin(), board->scenes.end(), [&](const ShotScene& s) { return s.id == *scene; });
    return true;
}

// What the board search moves to show a hit.
void WendleModel::openBoard(const QUuid& board) {
    setScreen(Screen::board(board));
    setTab(BoardTab::board);
}

void WendleModel::showBoard(const std::optional<QUuid>& board) {
    setTab(BoardTab::board);
    setScreen(board ? Screen::board(*board) : Screen::home());
}

void WendleModel::showShot(const QUuid& shot) {
    setTab(BoardTab::shots);
    setSelection(shot);
}

void WendleModel::pickOnly(const std::optional<QUuid>& thing) {
    setMarked({});
    setSelection(thing);
    setEditing(std::nullopt);
}

}  // namespace wendle
