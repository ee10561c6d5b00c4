#pragma once
#include "WendleCore/Production/MoneyEntry.h"
#include "WendleUI/Budget/CellWindow.h"

#include <QColor>
#include <QFont>
#include <QGraphicsTextItem>
#include <functional>
#include <optional>

namespace wendle {

// One amount of money typed in on the board: the currency text while it has
// no focus, a plain number while it has, edged in the accent colour; every change that reads as a
// different amount is stored at once. Return ends the editing.
class MoneyFieldItem final : public QGraphicsTextItem {
public:
    using Set = std::function<void(std::optional<double>)>;

    MoneyFieldItem(std::optional<double> value, MoneyEntry::Format money, Set set, QString placeholder,
                   Qt::Alignment alignment, QGraphicsItem* parent = nullptr);
    // The stored amount and its currency text from outside; the typed text
    // stays while the field is focused.
    void follow(std::optional<double> value, MoneyEntry::Format money, const QFont& font, const QColor& colour,
                double width);
    const MoneyEntry& entry() const { return entry_; }

    // Called when the keyboard leaves the field for good: not when the window
    // or a popup takes it for a while.
    void setEnded(std::function<void()> ended) { ended_ = std::move(ended); }
    // Called for Tab (`next`) and Shift+Tab, which stay in the scene when it
    // returns true; false (or without it) the view's Tab order goes on.
    void setTabbed(std::function<bool(bool next)> tabbed) { tabbed_ = std::move(tabbed); }

    // The text's with room around it for the focus ring.
    QRectF boundingRect() const override;
    // The field's width of the text, with the room for the ring.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool sceneEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showText();
    void typed();

    MoneyEntry entry_;
    Set set_;
    QString placeholder_;
    Qt::Alignment alignment_;
    QColor colour_;
    bool writing_ = false;
    CellWindow window_{*this};
    std::function<void()> ended_;
    std::function<bool(bool)> tabbed_;
};

}  // namespace wendle
