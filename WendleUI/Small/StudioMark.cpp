/*
 * Measures and paints the studio's logo and name in a row, and renders the small square badge.
 * `measure` is the one source of the geometry: the size hint, the widget's painting and drawing
 * onto other devices all use it, so they agree on where pieces go. The widget reads settings and
 * logo from the model at each use and keeps no copy, so a change needs just a new layout and a
 * repaint. The badge chooses its content separately, in `StudioBadge::of`.
 */
#include "WendleUI/Small/StudioMark.h"

#include "Common/Text.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace wendle {

namespace {

QFont tracked(QFont font, double tracking) {
    if (tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

// Null when no logo is set. Callers test `isNull()`, so that case and a picture that has not
// loaded are treated alike.
QImage logoImage(WendleModel& model) {
    const auto& logo = model.settings().logo;
    return logo ? model.pictures().cachedImage(logo->file, logo->edits) : QImage();
}

}  // namespace

double StudioMark::widestBeside(double width, const QString& beside, const Style& style,
                                const QPaintDevice* device) {
    constexpr double kFootSpacing = 8;
    const QFontMetricsF m = device ? QFontMetricsF(style.font, device) : QFontMetricsF(style.font);
    return width - m.horizontalAdvance(beside) - kFootSpacing;
}

// A height of 22 gives 220 / 24 = 9.17, so 9.
double StudioMark::spacing(double height) { return std::round(height * 10 / 24); }

StudioMark::Pieces StudioMark::measure(const StudioSettings& settings, bool logoLoaded, const Style& style,
                                       const QPaintDevice* device) {
    Pieces p;
    p.spacing = spacing(style.height);
    double x = 0;
    if (settings.logo && logoLoaded) {
        const double aspect = settings.logo->aspect;
        const double r = aspect > 0.05 ? aspect : 0.05;  // also for a value that is not a number
        // The width limit shrinks the height too, keeping the proportions: at height 24 and aspect
        // 8, the width is min(140, 192) = 140 and the height 17.5, centred 3.25 from the top.
        const double w = std::min(style.height * 140 / 24, style.height * r);
        const double h = w / r;
        p.logo = QRectF(0, (style.height - h) / 2, w, h);
        x = w;
    }
    if (settings.namesStudio()) {
        // An empty studio name shows the placeholder, which is measured and painted like a real
        // name.
        p.name = settings.studioName.isEmpty() ? style.placeholder : settings.studioName;
        const QFontMetricsF m = device ? QFontMetricsF(tracked(style.font, style.tracking), device)
                                       : QFontMetricsF(tracked(style.font, style.tracking));
        // The gap belongs between two pieces, so a name without a logo starts at 0.
        if (p.logo) x += p.spacing;
        p.nameRect = QRectF(x, (style.height - m.height()) / 2, m.horizontalAdvance(*p.name), m.height());
        x = p.nameRect.right();
    }
    p.size = QSizeF(x, style.height);
    return p;
}

StudioMark::StudioMark(WendleModel& model, Style style, QWidget* parent)
    : QWidget(parent), model_(model), style_(std::move(style)) {
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field f) {
        if (f != WendleModel::Field::settings) return;
        updateGeometry();
        update();
    });
    // The logo is read off the GUI thread the first time it is asked for.
    connect(&model_.pictures(), &BoardPictures::changed, this, [this] {
        // The signal does not say which picture changed; without a logo none of them affects the
        // mark.
        if (!model_.settings().logo) return;
        updateGeometry();
        update();
    });
}

QImage StudioMark::logo() const { return logoImage(model_); }

QSize StudioMark::sizeHint() const {
    // Neither logo nor name gives a width of 0, so the hint is held to at least one pixel each
    // way.
    return measure(model_.settings(), !logo().isNull(), style_).size.toSize().expandedTo(QSize(1, 1));
}

void StudioMark::paint(QPainter& painter, QPointF at, const StudioSettings& settings, const QImage& logo,
                       const Style& style, const QColor& colour, std::optional<double> widest) {
    // Measured with the painter's own device, since font metrics on a PDF page can differ from the
    // screen's.
    const Pieces p = measure(settings, !logo.isNull(), style, painter.device());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (p.logo) painter.drawImage(p.logo->translated(at), logo);
    if (p.name) {
        const QFont font = tracked(style.font, style.tracking);
        QRectF box = p.nameRect.translated(at);
        QString name = *p.name;
        if (widest && p.nameRect.right() > *widest) {
            // `widest` counts from the mark's left edge, logo included: a name from 60 to 200 with
            // a limit of 150 gets a box 90 wide. The max keeps the box from turning negative when
            // the logo alone passes the limit.
            box.setRight(at.x() + std::max(p.nameRect.left(), *widest));
            name = QFontMetricsF(font, painter.device()).elidedText(name, Qt::ElideRight, box.width());
        }
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    painter.restore();
}

void StudioMark::paintEvent(QPaintEvent*) {
    const QImage image = logo();
    const Pieces p = measure(model_.settings(), !image.isNull(), style_);
    QPainter painter(this);
    // Centred vertically in whatever height the layout gave, and kept at the left edge.
    paint(painter, QPointF(0, (height() - style_.height) / 2), model_.settings(), image, style_, style_.colour.in(this));
    const QString name = model_.settings().studioName;
    // Assistive tools hear the name that is shown; a logo alone is announced by the studio's name,
    // or as "Logo" when that is empty.
    setAccessibleName(p.logo && !p.name ? (name.isEmpty() ? QStringLiteral("Logo") : name) : p.name.value_or(QString()));
}

StudioBadge StudioBadge::of(const StudioSettings& settings, bool logoLoaded) {
    StudioBadge badge;
    if (settings.logo && logoLoaded) {
        badge.kind = Kind::logo;
        return badge;
    }
    // The first whole character after any spaces and tabs: a letter with its
    // accent, a flag of two symbols, a character beyond the first plane.
    const QString first = Text::firstCharacters(Text::trimmed(settings.studioName), 1);
    // Without a usable logo or a first character, the badge keeps its default kind, the symbol.
    if (first.isEmpty()) return badge;
    badge.kind = Kind::letter;
    badge.letter = first.toUpper();
    return badge;
}

// Reads the model and makes a QPixmap, so it belongs on the GUI thread, unlike
// `StudioMark::paint`.
QPixmap studioBadge(WendleModel& model, double size, const QPalette& palette, qreal ratio) {
    const QImage image = logoImage(model);
    const StudioSettings& settings = model.settings();
    const StudioBadge badge = StudioBadge::of(settings, !image.isNull());
    QPixmap out(QSizeF(size * ratio, size * ratio).toSize());
    // Set before the painter opens, so everything below is in points: size 32 at ratio 1.5 is a
    // 48-pixel pixmap still drawn as 32.
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(0, 0, size, size);
    // The initial or the symbol stands on the tile's ink, or on its well when
    // a logo is set that could not be drawn: in the page's own colour that is
    // all but invisible on the well, so it takes the muted ink there.
    const QColor fill = (settings.logo ? Planning::inkSoft() : Planning::surface()).in(palette);
    switch (badge.kind) {
    case StudioBadge::Kind::logo: {
        // A margin of 14% on each side leaves 72%: at size 50 the logo fits into 36, so a 200 by
        // 100 image is drawn 36 by 18.
        const QRectF inside = box.adjusted(size * 0.14, size * 0.14, -size * 0.14, -size * 0.14);
        const QSizeF fitted = QSizeF(image.size()).scaled(inside.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(inside.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), image);
        break;
    }
    case StudioBadge::Kind::letter:
        p.setFont(planningFont(size * 0.46, QFont::DemiBold));
        p.setPen(fill);
        p.drawText(box, Qt::AlignCenter, badge.letter);
        break;
    case StudioBadge::Kind::symbol: {
        // Cut to whole points, with the rest split evenly: size 33 gives a 16-point symbol at
        // offset 8.5.
        const int px = int(size * 0.5);
        p.drawPixmap(QPointF((size - px) / 2, (size - px) / 2), Look::tinted(QStringLiteral("photo"), fill, px, ratio));
        break;
    }
    }
    return out;
}

}  // namespace wendle
