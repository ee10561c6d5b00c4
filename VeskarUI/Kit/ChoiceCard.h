#pragma once
#include <QAbstractButton>
#include <optional>

class QLabel;
class QVBoxLayout;

// One answer of a question page, drawn as a card with a radio mark: the title,
// an optional green badge, an optional detail and room for more under it.
// A click anywhere runs the action; the card never checks itself, the page
// sets `on` from the model. For a screen reader it is one checkable button
// named by its title.
class ChoiceCard : public QAbstractButton {
    Q_OBJECT
public:
    ChoiceCard(const QString& title, const std::optional<QString>& detail, const std::optional<QString>& badge,
               QWidget* parent = nullptr);
    void setOn(bool on);
    // A card whose badge or detail follows the model changes them in place.
    void setBadge(const std::optional<QString>& badge);
    void setDetail(const QString& detail);
    std::optional<QString> badge() const;
    bool on() const { return isChecked(); }
    QVBoxLayout* extra() const { return extra_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void nextCheckState() override {}

private:
    QVBoxLayout* extra_;
    QLabel* badge_;
    QLabel* detail_ = nullptr;
};
