#pragma once
#include <QWidget>

namespace wendle {

// The read-only text of a box or note: the text in ink, or while it is empty
// (no characters at all) the placeholder in the faint ink; 13.5 pt with 3
// points between lines, inset 1 from the top and 5 from the leading edge,
// anchored top-left and cut at the bottom of the space given.
class NoteWords : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSize = 13.5;
    static constexpr double kLineSpacing = 3;
    static constexpr QPointF kInset{5, 1};
    static QFont noteFont();

    NoteWords(QString text, QString placeholder, QWidget* parent = nullptr);
    void setText(const QString& text);
    bool showsPlaceholder() const { return text_.isEmpty(); }
    // The top-left corner of each line drawn, for a width.
    std::vector<QRectF> lineRects(double width) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString shown() const { return text_.isEmpty() ? placeholder_ : text_; }
    QString text_;
    QString placeholder_;
};

}  // namespace wendle
