#pragma once
#include <QWidget>
#include <optional>

class QLabel;

// The footer's tile saying where the downloads go: the drive and the
// project's folders (shortened at the head when they don't fit), the Assets
// folder's name in bold, and a "New folder" badge while that folder is still
// to be made; "Pick a project to put them in." without a destination.
class DestinationBox : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QString trail;   // "Work › Clients › Acme › "
        QString folder;  // "Assets"
        bool newFolder = false;
        bool operator==(const Line&) const = default;
    };
    explicit DestinationBox(QWidget* parent = nullptr);
    void set(const std::optional<Line>& line);
    const std::optional<Line>& line() const { return line_; }
    QLabel* badge() const { return badge_; }
    QLabel* pick() const { return pick_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void styleBadge();

    std::optional<Line> line_;
    QLabel *pick_, *badge_;
};
