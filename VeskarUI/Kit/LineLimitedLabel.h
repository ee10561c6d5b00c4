#pragma once
#include <QLabel>

// Plain text that wraps at words onto at most `lines` lines; a longer text
// loses its end, never its start, and its last line ends in "…". The whole
// text stays the label's text (and what a screen reader reads), and a cut
// text is given whole as the label's tip unless the label has a tip of its own.
// The lines stand at the top left, or where the label's alignment puts them.
class LineLimitedLabel : public QLabel {
    Q_OBJECT
public:
    explicit LineLimitedLabel(int lines, QWidget* parent = nullptr);

    // The lines as drawn at `width`: at most the limit, the last elided when
    // the text goes on.
    QStringList shownLines(int width) const;
    // The same for any text in `font` as it is measured on `device` (none:
    // the screen), for drawings that are no label.
    static QStringList limitedLines(const QString& text, const QFont& font, double width, int lines,
                                    const QPaintDevice* device = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The tip follows a new width at once, also while the label is out of sight.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Whether the lines shown end in a "…" of the label's own.
    bool isCut(const QStringList& shown) const;
    // The tip follows the drawn lines: the whole text while it is cut.
    void followTip(bool cut);

    int lines_;
    bool tipIsText_ = false;
};
