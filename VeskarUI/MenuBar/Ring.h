#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QWidget>
#include <optional>

class Spinner;

// The popover's progress ring of one card, where no orb can be drawn: how
// much of the card is on the working drive (the arc from twelve o'clock,
// red for a red card, else green, and the percentage), a spinner while work
// on the card is under way, or a question mark before it has been checked.
// A plain value view: it shows only what it is given.
class Ring : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 54;

    struct Value {
        int percent = 0;
        std::optional<Status> status;
        bool busy = false;
        bool waiting = false;
        bool operator==(const Value&) const = default;
    };

    explicit Ring(Value value, QWidget* parent = nullptr);
    void setValue(const Value& value);
    const Value& value() const { return value_; }
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Value value_;
    Spinner* spinner_;
};
