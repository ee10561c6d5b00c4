#pragma once
#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;
class QTextDocument;

namespace wendle {

// A section's read-only words, drawn at the largest scale down to a least one
// at which they fit their room. The layout is kept until the words, the room
// or the ink change, so a paint of the same words lays nothing out again.
class FittedWords final {
public:
    FittedWords();
    ~FittedWords();

    void draw(QPainter& p, const QString& text, QPointF at, QSizeF room, const QColor& ink);

    // Words laid out with 3 points more between their lines, at a width that a
    // drawing scaled by `scale` brings back to `width`.
    static std::unique_ptr<QTextDocument> layOut(const QString& text, double width, double scale, const QColor& ink);
    static void drawLaidOut(QPainter& p, QTextDocument& doc, QPointF at, double scale, QSizeF room);

    static constexpr double kLeast = 0.65;

    // The scale the words are drawn at and the layouts their fit took.
    double scale() const { return scale_; }
    int layouts() const { return layouts_; }

private:
    // The largest scale below 1 at which words laid out so at full size
    // (`width` wide) may fit `height`, from the widths of their lines.
    static double firstLikelyFit(const QTextDocument& full, double width, double height);

    QString text_;
    QSizeF room_;
    QColor ink_;
    std::unique_ptr<QTextDocument> doc_;
    double scale_ = 1.0;
    int layouts_ = 0;
};

}  // namespace wendle
