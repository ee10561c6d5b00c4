#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Colours/PlanningPalette.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <optional>

namespace wendle {

// The studio's identity as it heads shared material: its logo, its name, or
// both side by side, from the model's studio settings, redrawn when they
// change. The logo is drawn `height` high and at most 140/24 of that wide.
class StudioMark : public QWidget {
    Q_OBJECT
public:
    struct Style {
        double height = 22;
        QFont font;
        double tracking = 0;
        AppearanceColour colour;
        QString placeholder;
    };
    // Where the pieces go, from the top-left corner of the mark.
    struct Pieces {
        std::optional<QRectF> logo;  // present when a logo is set and its picture loaded
        std::optional<QString> name;
        QRectF nameRect;
        double spacing = 0;
        QSizeF size;
    };
    // Measured for `device` (none: the screen).
    static Pieces measure(const StudioSettings& settings, bool logoLoaded, const Style& style,
                          const QPaintDevice* device = nullptr);
    // The mark with `logo` as the studio's picture (null: none), its top-left
    // corner at `at`, the name in `colour`, shortened with an ellipsis where
    // the mark would be wider than `widest`; reads neither the model nor a
    // widget, so any thread may draw it.
    static void paint(QPainter& painter, QPointF at, const StudioSettings& settings, const QImage& logo,
                      const Style& style, const QColor& colour, std::optional<double> widest = std::nullopt);
    // The widest a mark may be at one end of a page's foot `width` wide with
    // `beside` at the other end in the mark's font, 8 points between them.
    static double widestBeside(double width, const QString& beside, const Style& style, const QPaintDevice* device);
    // round(height × 10 / 24), halves away from zero.
    static double spacing(double height);

    StudioMark(WendleModel& model, Style style, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage logo() const;
    WendleModel& model_;
    Style style_;
};

// What the square studio badge shows: the logo, else the first letter of the
// name (spaces and tabs skipped) upper-cased, else the photo symbol.
struct StudioBadge {
    enum class Kind { logo, letter, symbol };
    Kind kind = Kind::symbol;
    QString letter;
    static StudioBadge of(const StudioSettings& settings, bool logoLoaded);
};

// The badge drawn `size` points square on transparent ground, in the card
// fill colour of `palette` (the tile behind it is its owner's), at `ratio`
// device pixels to the point (the screen's, for a sharp badge).
QPixmap studioBadge(WendleModel& model, double size, const QPalette& palette, qreal ratio);

}  // namespace wendle
