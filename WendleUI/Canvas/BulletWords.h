#pragma once
#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace wendle {

// A section's read-only words as bullets, one a line, a long line wrapping
// under itself. The lines' layouts are kept until the words, the width or
// the ink change, so a paint of the same words lays nothing out again.
class BulletWords final {
public:
    BulletWords();
    ~BulletWords();

    void draw(QPainter& p, const QString& text, QPointF at, QSizeF room, const QColor& ink);

    // The lines laid out so far, over every paint.
    int layouts() const { return layouts_; }

private:
    // Between one bullet's lines and the next; between a bullet and its words.
    static constexpr double kRowGap = 4;
    static constexpr double kTextBulletGap = 7;

    QString text_;
    double width_ = -1;
    QColor ink_;
    std::vector<std::unique_ptr<QTextDocument>> lines_;
    int layouts_ = 0;
};

}  // namespace wendle
