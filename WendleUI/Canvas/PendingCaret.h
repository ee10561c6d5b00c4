#pragma once
#include <QPointF>
#include <optional>
#include <utility>

namespace wendle {

// Where a click that started a card's editing was, for the text editor that
// opens for it: the caret goes there, or the word there is selected. The
// editor takes it once.
class PendingCaret {
public:
    enum class Mode { caret, selectWord };
    struct Value {
        QPointF windowPoint;
        Mode mode = Mode::caret;
        bool operator==(const Value&) const = default;
    };

    static void set(QPointF windowPoint, Mode mode) { value() = Value{windowPoint, mode}; }
    // The value, and none left behind.
    static std::optional<Value> take() { return std::exchange(value(), std::nullopt); }
    static const std::optional<Value>& peek() { return value(); }

private:
    static std::optional<Value>& value() {
        static std::optional<Value> pending;
        return pending;
    }
};

}  // namespace wendle
