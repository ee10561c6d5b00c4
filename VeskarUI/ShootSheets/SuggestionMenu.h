#pragma once
#include <QString>
#include <QWidget>
#include <vector>

// The menu of a suggesting field, drawn in the field's own column so it pushes
// what follows down: an optional heading, then one row per suggestion, the
// highlighted one filled in the system blue. A click on a row reports it.
class SuggestionMenu : public QWidget {
    Q_OBJECT
public:
    struct Row {
        bool existing = true;  // a folder on the drive; else the row that offers a new name
        QString text;
        QString trailing;  // years or a day, at the right edge
        bool operator==(const Row&) const = default;
    };
    static constexpr int rowHeight = 24;
    static constexpr int headingHeight = 18;

    explicit SuggestionMenu(QWidget* parent = nullptr);
    void show(const QString& heading, const std::vector<Row>& rows, int highlight);
    const std::vector<Row>& rows() const { return rows_; }
    QString heading() const { return heading_; }
    int highlight() const { return highlight_; }
    // The middle of a row, in this widget's coordinates.
    QPoint rowCentre(int index) const;
    // Where a row's name and its years or day are drawn, and as what: each
    // cut with "…" to its room.
    struct Place {
        QRect text, trailing;
        QString shownText, shownTrailing;
    };
    Place place(int index) const;
    // Where the heading is drawn, and as what.
    QRect headingRect() const;
    QString shownHeading() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void picked(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int top() const;
    QString heading_;
    std::vector<Row> rows_;
    int highlight_ = 0;
};
