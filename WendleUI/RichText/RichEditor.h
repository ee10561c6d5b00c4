#pragma once
#include "WendleUI/RichText/RichTextView.h"

#include <QPointF>
#include <functional>
#include <optional>
#include <utility>

namespace wendle {

// A note's text being written on the canvas: it loads the note's rich text,
// hands every edit back whole through `changed`, and reloads only a text that
// differs from the one it last loaded or sent (a board undo, say), so typing
// keeps its caret, selection and undo.
class RichEditor final : public RichTextView {
public:
    // Where the click that started the editing fell (scene coordinates) and
    // whether the word there is to be selected.
    struct Click {
        QPointF at;
        bool selectWord = false;
    };
    // The click that started a note's editing, in window coordinates, for the
    // next editor made: set by the card's click or double-click, taken once by
    // the editing that opens (and dropped when a card's fields open instead).
    struct PendingClick {
        QPointF windowPoint;
        bool selectWord = false;
        bool operator==(const PendingClick&) const = default;
    };
    static inline std::optional<PendingClick> pendingClick;
    // The pending click, and none left behind.
    static std::optional<PendingClick> takePendingClick() { return std::exchange(pendingClick, std::nullopt); }

    explicit RichEditor(QGraphicsItem* parent = nullptr);

    std::function<void(const RichText&)> changed = [](const RichText&) {};

    // The text to show; nothing happens when it is the one shown.
    void load(const RichText& text, const RichInk& ink);
    // Takes the keyboard, with the caret at the pending click or at the end.
    void focus(const std::optional<Click>& click = std::nullopt);
    const std::optional<RichText>& last() const { return last_; }
    // How often a text other than the one shown was loaded.
    int reloads() const { return reloads_; }

private:
    void edited();
    // The words shown again in another ink, their undo history kept.
    void reink(const RichInk& ink);

    std::optional<RichText> last_;
    bool loading_ = false;
    int reloads_ = 0;
};

}  // namespace wendle
