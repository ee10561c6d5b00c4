#pragma once
#include "WendleCore/Production/ShotList.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

class QPainter;

namespace wendle {

// What a shot tile shows of its shot and its state.
struct ShotTileShown {
    // Exactly the same values (a cheap test, run for every tile at each change
    // of the board; canonically equal texts of other forms draw anew).
    static bool sameShot(const Shot& a, const Shot& b);

    Shot shot;
    QUuid section;
    QSizeF size;
    bool dark = false;
    bool readOnly = false;
    bool typing = false;      // the description is typed in
    bool frameFocus = false;  // the picture holds the focus (framed shots only)
    bool picked = false;
    bool operator==(const ShotTileShown& other) const {
        return sameShot(shot, other.shot) && section == other.section && size == other.size && dark == other.dark &&
               readOnly == other.readOnly && typing == other.typing && frameFocus == other.frameFocus &&
               picked == other.picked;
    }
};

// A shot tile's drawing: its places and everything it draws from, taken
// together on the GUI thread (the shot's picture, the description as cut to
// two lines, the fonts), so that it draws the same on any thread, into the
// tile's picture made ahead of a pan as on the screen.
class ShotTileLook {
public:
    static constexpr double kDescription = 38;
    static constexpr double kDescriptionTyping = 70;

    ShotTileShown shown;
    bool dropOn = false;
    bool controls = false;  // the buttons over a framed picture show
    QImage frame;           // the shot's picture; null: none to draw
    bool frameLost = false;  // the shot has a frame whose file cannot be read
    QString words;          // the description as drawn (`cut`)
    QString badgeText;      // the number as the badge shows it (`badge`)
    QFont badgeFont, textFont, dropFont;

    // The fonts the tile draws in.
    static QFont badgeFontNow();
    static QFont textFontNow();
    static QFont dropFontNow();
    // The text cut to at most two lines of `width`, the last ending in an ellipsis when cut.
    static QString cut(const QString& text, const QFont& font, double width);
    // The number as shown on the badge: a whole decimal number (an optional
    // sign, then digits) zero-filled to two digits; anything else is 00.
    static QString badge(const QString& number);

    static QRectF descriptionArea(const ShotTileShown& shown);
    static QRectF pictureArea(const ShotTileShown& shown);
    // Where the description's words go inside it.
    static QRectF textArea(const ShotTileShown& shown);
    static QRectF badgeRect(const QString& badgeText, const QFont& font);
    // The buttons over a framed picture; empty while `controls` is false
    // (they are drawn on the GUI thread only).
    static QRectF removeRect(const ShotTileShown& shown, bool controls);
    static QRectF cropRect(const ShotTileShown& shown, bool controls);
    static QRectF changeRect(const ShotTileShown& shown, bool controls);
    // The words the description shows, before cutting.
    static QString describedAs(const ShotTileShown& shown);

    // All but the picked outline, inside the tile's own rectangle.
    void paintBody(QPainter& p) const;
    // The picked outline, 1.5 points past the edge.
    static void paintPicked(QPainter& p, const ShotTileShown& shown);
    // The keyboard's ring, inside the picked outline.
    static void paintFocus(QPainter& p, const ShotTileShown& shown);

private:
    void paintPicture(QPainter& p) const;
    void paintControls(QPainter& p) const;
    void paintDescription(QPainter& p) const;
};

}  // namespace wendle
