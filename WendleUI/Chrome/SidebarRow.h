#pragma once
#include <QAbstractButton>
#include <functional>
#include <optional>

namespace wendle {

// One sidebar entry of either area: a symbol, a title shown as given, an
// optional count at the right end (plain digits, never grouped), an optional
// "Soon" tag that greys the title and disables the row, and a selected state
// drawn as a rounded hairline fill. The whole row is the click target.
class SidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    struct Facts {
        QString icon;
        QString title;
        std::optional<qint64> count;
        bool soon = false;
        bool on = false;
        bool operator==(const Facts&) const = default;
    };
    SidebarRow(Facts facts, std::function<void()> action, QWidget* parent = nullptr);
    const Facts& facts() const { return facts_; }
    void setFacts(Facts facts);
    // The count as shown.
    static QString countText(qint64 count);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Facts facts_;
};

}  // namespace wendle
