#pragma once
#include <QTextEdit>
#include <array>
#include <cstddef>

namespace wendle {

// The note beside the write-up's buttons: plain words wrapped at their spaces
// (a word wider than the line, such as a very long number, wherever the line
// ends), as tall as they need up to the height the sheet leaves it, past which
// they scroll. Read-only, with the card showing through; Tab reaches it and
// the arrow and page keys scroll it, and a selection of it can be copied.
class WriteUpNote final : public QTextEdit {
    Q_OBJECT
public:
    explicit WriteUpNote(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // The words shown from the top; the same words again change nothing.
    void say(const QString& words);
    // The most of the height the note may take; longer words scroll within it.
    void setTallest(int tallest);
    int tallest() const { return tallest_; }
    // The height of every line at `width`, however tall.
    int wholeHeight(int width) const;
    // One line's height, the least the note ever takes.
    int lineHeight() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The measures below are of this revision of the text (-1: none yet).
    void measureRevision() const;
    int widestLine() const;

    int tallest_ = QWIDGETSIZE_MAX;
    struct Measure {
        int width = -1;
        int height = 0;
    };
    // The heights at the two widths asked for (the size hint's and the one
    // laid out at), and the widest line; all of the text at `measuredRevision_`.
    mutable int measuredRevision_ = -1;
    mutable std::array<Measure, 2> measured_{};
    mutable std::size_t oldestMeasure_ = 0;
    mutable int widest_ = -1;
};

}  // namespace wendle
