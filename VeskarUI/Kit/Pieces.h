#pragma once
#include <QFont>
#include <QWidget>
#include <vector>

class QLabel;
struct NamePiece;

// A folder name drawn from its pieces in one row: fixed text on one line
// (its spaces no-break, never wrapped or cut), slots as Slot chips.
class Pieces : public QWidget {
    Q_OBJECT
public:
    Pieces(const std::vector<NamePiece>& pieces, double size, QFont::Weight weight, QWidget* parent = nullptr);
    // A fixed piece's text as drawn: every space a no-break space.
    static QString unbroken(const QString& text);

    // Lets the name be drawn narrower than it is, for rows that must keep
    // what follows it whole: the piece at the edge ends in "…", the pieces
    // after it are left out, and the whole name is the tip while it is cut.
    void letGiveWay();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Shown {
        QLabel* label;
        QString whole;  // as drawn when nothing is cut
        int width;      // its width when whole
    };
    // Fits the pieces into `width`, cutting the one at the edge.
    void fit(int width);
    // The width a piece needs to show `text`.
    static int needs(const QLabel* label, const QString& text);

    std::vector<Shown> shown_;
    QString name_;
    bool givesWay_ = false;
};
