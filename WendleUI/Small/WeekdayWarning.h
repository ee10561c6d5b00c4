#pragma once
#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <utility>

class QPainter;
class QPointF;

namespace wendle {

// The small orange warning under a day whose weekday does not fall on its
// date: a warning triangle and the text, with a help text saying why it
// matters. Drawn wherever a day line is shown for editing.
class WeekdayWarning {
public:
    explicit WeekdayWarning(QString text) : text_(std::move(text)) {}

    const QString& text() const { return text_; }
    static QString help();
    static QFont font();
    static QColor colour();
    // The triangle and the text on one line.
    QString shown() const;
    // Wrapped to a width: as tall as the lines it takes there.
    QSizeF size(double width) const;
    // From the given point down, on as many lines of the width as it needs.
    void paint(QPainter& painter, const QPointF& at, double width) const;

private:
    QString text_;
};

}  // namespace wendle
