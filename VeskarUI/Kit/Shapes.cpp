/*
 * Paints small status marks by hand: a dot, a spinner, a ring with a number or symbol, a switch
 * and a wordmark. The setters store the new state and ask for a repaint, and paintEvent() draws
 * from that state alone. The dot and the ring also renew their accessible name with it, since
 * colour and symbol say nothing to a screen reader. The spinner keeps no position of its own but
 * reads it from the clock, and the ring borrows a spinner as a child for its busy state.
 */
#include "VeskarUI/Kit/Shapes.h"

#include "Common/PlatformWords.h"
#include "Common/StatusWords.h"

#include "VeskarUI/Kit/Look.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// A pen of the ring's stroke: butt caps, miter joins.
QPen ringPen(const QColor& colour) {
    // The width of 5 is tied to the 2.5 px inset of the ring's circle in HeaderRing::paintEvent()
    // and to the inner width in fittingDigits(): change them together.
    QPen pen(colour, 5.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// The arc of the circle in `box` from fraction `from` to `to`, clockwise from twelve o'clock.
void arc(QPainter& p, const QRectF& box, double from, double to, const QColor& colour) {
    // An empty share draws nothing, so callers can pass both parts of a split ring without
    // checking for 0 or 1.
    if (to <= from) return;
    p.setPen(ringPen(colour));
    p.setBrush(Qt::NoBrush);
    // A whole turn is drawn as an ellipse, which has no ends to show a seam.
    if (to - from >= 1.0) {
        p.drawEllipse(box);
        return;
    }
    // Qt counts sixteenths of a degree, anticlockwise from three o'clock, hence the 90 and the
    // negative span. From 0 to 0.25 gives start 1440 and span -1440: twelve o'clock to three.
    const int start = qRound((90.0 - from * 360.0) * 16);
    const int span = -qRound((to - from) * 360.0 * 16);
    p.drawArc(box, start, span);
}

void centredText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour) {
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// The ring's number at `px`, or smaller where a long number would run over
// the stroke (a card of tens of thousands of files): drawn whole inside it.
QFont fittingDigits(const QString& text, int px, QFont::Weight weight) {
    // The 52 px ring less a 5 px stroke on both sides leaves 42, and 4 of that is margin.
    constexpr int inside = 38;  // the ring's inner width, less a margin
    QFont f = Look::digitsFont(px, weight);
    while (px > 6 && QFontMetrics(f).horizontalAdvance(text) > inside) f = Look::digitsFont(--px, weight);
    // At 6 px the shrinking stops, whether or not the text fits by then.
    return f;
}

// Centres a square of px by px in logical units; the pixel ratio only makes the pixmap sharper. In
// the 52 px frame a 20 px symbol lands at 26 - 10 = 16.
void centredSymbol(QPainter& p, const QRectF& box, const QString& symbol, const QColor& colour, int px) {
    const QPixmap pm = Look::tinted(symbol, colour, px, p.device()->devicePixelRatioF());
    const QPointF at(box.center().x() - px / 2.0, box.center().y() - px / 2.0);
    p.drawPixmap(at, pm);
}

}  // namespace

// ---- StatusDot ----

StatusDot::StatusDot(Status status, QWidget* parent) : QWidget(parent), status_(status) {
    setFixedSize(side, side);
    setObjectName(QStringLiteral("statusDot"));
    setAccessibleName(spoken(status));
}

void StatusDot::setStatus(Status status) {
    // An unchanged status costs no repaint, so this may be called freely on each refresh.
    if (status == status_) return;
    status_ = status;
    setAccessibleName(spoken(status));
    update();
}

QColor StatusDot::colour(Status status, const QPalette& palette) {
    switch (status) {
    case Status::green: return Look::statusGreen();
    case Status::red: return Look::statusRed();
    // Grey leaves the switch for the return below it, as it does in spoken(): the two must treat a
    // status alike, or the dot would look one way and be read out another.
    case Status::grey: break;
    }
    return Look::ink(palette, 0.45);
}

QString StatusDot::spoken(Status status) {
    switch (status) {
    case Status::green: return QStringLiteral("All safe");
    case Status::red: return QStringLiteral("Needs attention");
    case Status::grey: break;
    }
    return QStringLiteral("Not checked yet");
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(status_, palette()));
    p.drawEllipse(QRectF(0, 0, side, side));
}

// ---- Spinner ----

Spinner::Spinner(int side, QWidget* parent) : QWidget(parent), side_(side), timer_(new QTimer(this)) {
    setFixedSize(side, side);
    setObjectName(QStringLiteral("spinner"));
    setAccessibleName(QStringLiteral("Working"));
    timer_->setInterval(80);
    // The timer only asks for repaints and carries no angle, so late or dropped ticks make the
    // motion jump but never drift. qOverload<> picks the update() without arguments.
    connect(timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    timer_->start();
}

// Twelve steps of 80 ms make a turn in 960 ms; at 400 ms the step is 5 and the angle 150. As the
// clock is shared, all spinners turn in step.
int Spinner::angleNow() {
    return static_cast<int>((QDateTime::currentMSecsSinceEpoch() / 80) % 12) * 30;
}

// Takes the painter, box and angle from outside, so a spinner can be drawn without a widget;
// save() and restore() give the caller its pen and hints back.
void Spinner::paint(QPainter& p, const QRectF& box, const QPalette& palette, int angle) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2.0;
    for (int i = 0; i < 12; ++i) {
        // The spoke one step behind the angle is the strongest (i = 1: 0.15 + 0.85 * 11 / 12,
        // about 0.93), and they fade from there back round to 0.15 at i = 0, which makes the tail.
        const double fade = 0.15 + 0.85 * ((12 - i) % 12) / 12.0;
        // The stroke grows with the radius, about 2.2 px at a radius of 10, but stays at 1.2 or
        // more so that tiny spinners can still be seen.
        QPen pen(Look::ink(palette, fade * 0.8), std::max(1.2, r / 4.5));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Taking off 90 puts angle 0 at twelve o'clock; y grows downwards, so larger angles run
        // clockwise.
        const double a = qDegreesToRadians(static_cast<double>(angle - i * 30 - 90));
        p.drawLine(QPointF(c.x() + std::cos(a) * r * 0.45, c.y() + std::sin(a) * r * 0.45),
                   QPointF(c.x() + std::cos(a) * r * 0.9, c.y() + std::sin(a) * r * 0.9));
    }
    p.restore();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect(), palette(), angleNow());
}

// ---- HeaderRing ----

HeaderRing::HeaderRing(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind), spinner_(new Spinner(20, this)) {
    setFixedSize(52, 52);
    setObjectName(QStringLiteral("headerRing"));
    // Centres the 20 px spinner: (52 - 20) / 2 = 16.
    spinner_->move(16, 16);
    // Goes through the setter to settle the spinner's visibility and the accessible name, which
    // the initialiser list leaves unset.
    setKind(kind);
}

void HeaderRing::setKind(const Kind& kind) {
    kind_ = kind;
    // Points into kind_, so it must be taken after the assignment above. The spinner shows only
    // for a busy Waiting and is hidden again by a change to another kind.
    const auto* waiting = std::get_if<Waiting>(&kind_);
    spinner_->setVisible(waiting && waiting->busy);
    setAccessibleName(spoken(kind_));
    update();
}

QString HeaderRing::spoken(const Kind& kind) {
    struct Words {
        QString operator()(const ToCopy& k) const { return Summary::counted(k.remaining, QStringLiteral("file")) + QStringLiteral(" to copy"); }
        QString operator()(const Full& k) const { return QString::number(k.percent) + QStringLiteral(" percent full"); }
        QString operator()(const Waiting&) const { return QStringLiteral("Not checked yet"); }
        QString operator()(const Safe&) const { return QStringLiteral("Safe to format"); }
        QString operator()(const Remembered&) const { return QStringLiteral("Backed up, from memory"); }
        QString operator()(const OnlyOnComputer&) const { return QStringLiteral("Copied to your ") + PlatformWords::computer + QStringLiteral(" only. Don't format yet"); }
        QString operator()(const Empty&) const { return QStringLiteral("Nothing to check"); }
    };
    // std::visit needs an overload for every alternative: a new kind without words won't compile.
    // paintEvent() gives no such warning, as its last branch takes whatever is left.
    return std::visit(Words{}, kind);
}

void HeaderRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, 52, 52);
    // Inset by half the stroke, so that the 5 px pen stays inside the widget.
    const QRectF circle = frame.adjusted(2.5, 2.5, -2.5, -2.5);
    const QPalette& pal = palette();
    // A faint full track lies under every kind; the coloured arcs are painted over it.
    arc(p, circle, 0, 1, Look::ink(pal, 0.10));

    if (const auto* k = std::get_if<ToCopy>(&kind_)) {
        // With 0.75 on the drive, green runs from twelve to nine o'clock and red closes the ring.
        // At 0 or 1 one arc is empty and the other a full circle.
        const double on = std::clamp(k->onDrive, 0.0, 1.0);
        arc(p, circle, 0, on, Look::statusGreen());
        arc(p, circle, on, 1, Look::statusRed());
        const QString count = QString::number(k->remaining);
        centredText(p, frame, count, fittingDigits(count, 16, QFont::DemiBold), Look::ink(pal));
    } else if (const auto* k = std::get_if<Full>(&kind_)) {
        // Only the arc is clamped: 104 percent would fill the ring and still read "104%".
        arc(p, circle, 0, std::clamp(k->percent / 100.0, 0.0, 1.0), Look::ink(pal, 0.85));
        centredText(p, frame, QString::number(k->percent) + QLatin1Char('%'), Look::digitsFont(12, QFont::DemiBold),
                    Look::ink(pal));
    } else if (const auto* k = std::get_if<Waiting>(&kind_)) {
        // While busy the centre is left free for the child spinner, which paints itself there.
        if (!k->busy) centredSymbol(p, frame, QStringLiteral("externaldrive.badge.questionmark"), Look::ink(pal, Look::secondary), 20);
    } else if (std::holds_alternative<Safe>(kind_)) {
        arc(p, circle, 0, 1, Look::statusGreen());
        centredSymbol(p, frame, QStringLiteral("checkmark"), Look::statusGreen(), 20);
    } else if (std::holds_alternative<Remembered>(kind_)) {
        arc(p, circle, 0, 1, Look::statusGreen());
        centredSymbol(p, frame, QStringLiteral("clock"), Look::statusGreen(), 19);
    } else if (std::holds_alternative<OnlyOnComputer>(kind_)) {
        // Everything was copied and checked, if only here: a green ring whose
        // computer says where; the title ("Only on your computer") and its
        // detail say there is one copy, so not to format yet.
        arc(p, circle, 0, 1, Look::statusGreen());
        centredSymbol(p, frame, QStringLiteral("laptopcomputer"), Look::statusGreen(), 19);
    } else {
        centredSymbol(p, frame, QStringLiteral("minus"), Look::ink(pal, Look::secondary), 16);
    }
}

// ---- MiniSwitch ----

MiniSwitch::MiniSwitch(bool on, QWidget* parent) : QWidget(parent), on_(on) {
    setFixedSize(22, 13);
    setObjectName(QStringLiteral("miniSwitch"));
}

void MiniSwitch::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
}

void MiniSwitch::paint(QPainter& p, const QRectF& box, bool on, const QPalette& palette) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? Look::statusGreen() : Look::ink(palette, Look::secondary * 0.45 / 0.55));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    // A knob of 10 with 1.5 px around it fills the 13 px height. In a 22 px box it starts at 1.5
    // when off and at 22 - 11.5 = 10.5 when on. Its size doesn't scale with the box.
    const QRectF knob(on ? box.right() - 11.5 : box.left() + 1.5, box.top() + 1.5, 10, 10);
    // The shadow, a circle 1 px wider and half a pixel lower, must come before the white knob,
    // which covers all but its rim.
    p.setBrush(QColor(0, 0, 0, 64));
    p.drawEllipse(knob.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    p.restore();
}

void MiniSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(0, 0, 22, 13), on_, palette());
}

// ---- Wordmark ----

Wordmark::Wordmark(double size, QWidget* parent) : QWidget(parent), size_(size) {
    setObjectName(QStringLiteral("wordmark"));
    setAccessibleName(QStringLiteral("veskar"));
    // size_ is already set by the initialiser list, and sizeHint() depends on it.
    setFixedSize(sizeHint());
}

QSize Wordmark::sizeHint() const {
    QFont f = Look::font(size_, QFont::Black);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.05 * size_);
    const QFontMetricsF m(f);
    // Room for the dot after the word: a gap of 0.06 and a diameter of 0.24 make the 0.30, with 2
    // px to spare. The font and letter spacing must match those in paintEvent(), or the dot could
    // be clipped.
    return QSize(qCeil(m.horizontalAdvance(QStringLiteral("veskar")) + 0.30 * size_ + 2), qCeil(m.height()));
}

void Wordmark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = Look::font(size_, QFont::Black);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.05 * size_);
    const QFontMetricsF m(f);
    p.setFont(f);
    p.setPen(Look::ink(palette()));
    p.drawText(QPointF(0, m.ascent()), QStringLiteral("veskar"));
    const double x = m.horizontalAdvance(QStringLiteral("veskar")) + 0.06 * size_;
    p.setPen(Qt::NoPen);
    p.setBrush(Look::statusGreen());
    // The dot's top is its own height above the ascent, so it rests on the baseline like a full
    // stop.
    p.drawEllipse(QRectF(x, m.ascent() - 0.24 * size_, 0.24 * size_, 0.24 * size_));
}
