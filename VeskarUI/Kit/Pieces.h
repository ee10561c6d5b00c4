#pragma once
#include <QFont>
#include <QWidget>
#include <vector>

struct NamePiece;

// A folder name drawn from its pieces in one row: fixed text on one line
// (its spaces no-break, never wrapped or cut), slots as Slot chips.
class Pieces : public QWidget {
    Q_OBJECT
public:
    Pieces(const std::vector<NamePiece>& pieces, double size, QFont::Weight weight, QWidget* parent = nullptr);
    // A fixed piece's text as drawn: every space a no-break space.
    static QString unbroken(const QString& text);
};
