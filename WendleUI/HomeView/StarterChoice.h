#pragma once
#include <QAbstractButton>
#include <functional>

namespace wendle {

// One of the first-board starter's three choices: a blue symbol, a title and
// a wrapping subtitle on a square card; the whole card is the click target.
// While highlighted (a drag over a choice that takes drops) a 2-point blue
// border runs inside its edge.
class StarterChoice : public QAbstractButton {
    Q_OBJECT
public:
    struct Facts {
        QString symbol, title, subtitle;
    };
    StarterChoice(Facts facts, QWidget* parent = nullptr);
    const Facts& facts() const { return facts_; }
    bool highlighted() const { return highlight_; }
    // Files dropped on the choice; none: it takes no drops.
    void takeDrops(std::function<bool(const QList<QUrl>&)> drop);

protected:
    void paintEvent(QPaintEvent*) override;
    // Return and Enter press the choice as a click does (Space too, as on every button).
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setHighlight(bool on);
    Facts facts_;
    bool highlight_ = false;
    std::function<bool(const QList<QUrl>&)> drop_;
};

}  // namespace wendle
