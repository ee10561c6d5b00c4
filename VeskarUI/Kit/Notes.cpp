/*
 * Builds small status notes from a symbol and text, the same strings feeding both the shown words
 * and the accessible name. Three notes derive from NoteSurface, which paints the background behind
 * their layout, while StatusLabel and PopUpAnswer paint none. The surface form and those three
 * notes' symbol colours are settled at construction; PopUpAnswer takes its colour and font weight
 * again when the palette changes. StatusLabel can be a widget or a single paint call, and both use
 * the same spacing.
 */
#include "VeskarUI/Kit/Notes.h"

#include "Common/PlatformWords.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <limits>

namespace {

const QColor notesOrange(255, 149, 0);

// The symbol is rendered once, in a fixed colour and at the parent's pixel ratio, so a later
// palette change does not recolour it.
QLabel* notesSymbolLabel(const QString& symbol, const QColor& colour, int px, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setPixmap(Look::tinted(symbol, colour, px, parent->devicePixelRatioF()));
    l->setAlignment(Qt::AlignTop);
    return l;
}

// On light glass the text colour is pinned to the note ink, because the fill there is white
// whatever the tint. Otherwise the label keeps the colour plainLabel gave it.
QLabel* noteText(const QString& text, bool lightGlass, QWidget* parent) {
    QLabel* l = plainLabel(text, Look::font(11), 1.0, parent);
    if (lightGlass) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Look::noteInk());
        l->setPalette(pal);
    }
    l->setWordWrap(true);
    return l;
}

bool lightGlass(bool onGlass, const QPalette& palette) {
    return onGlass && !Look::isDark(palette);
}

}  // namespace

StatusLabel::StatusLabel(std::optional<Status> status, const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("statusLabel"));
    setAccessibleName(text);
    // The dot says its meaning by colour, so the status is also given in words for screen readers.
    if (status) setAccessibleDescription(StatusDot::spoken(*status));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    if (status) row->addWidget(new StatusDot(*status, this), 0, Qt::AlignVCenter);
    row->addWidget(plainLabel(text, Look::font(12), 1.0, this), 1);
}

// Text is measured and drawn in the painter's current font, so the caller sets that font first.
// The pen, brush and render hint changed here are put back before returning.
void StatusLabel::paint(QPainter& painter, const QRect& area, std::optional<Status> status, const QString& text,
                        const QColor& ink, const QPalette& palette) {
    painter.save();
    QRect rest = area;
    if (status) {
        constexpr int dot = StatusDot::side;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(StatusDot::colour(*status, palette));
        painter.drawEllipse(QRectF(area.left(), area.top() + (area.height() - dot) / 2.0, dot, dot));
        // setLeft moves the left edge and leaves the right one in place, so the width left for the
        // text shrinks by the dot and the gap.
        rest.setLeft(area.left() + dot + spacing);
    }
    painter.setPen(ink);
    // Line breaks become spaces before measuring, so the width that decides the cut is that of the
    // single line drawn below.
    const QString line = painter.fontMetrics().elidedText(QString(text).replace(u'\n', u' '), Qt::ElideRight,
                                                          rest.width());
    painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    painter.restore();
}

NoteSurface::NoteSurface(const QColor& tint, bool lightGlass, QWidget* parent)
    : QWidget(parent), tint_(tint), lightGlass_(lightGlass) {}

QColor NoteSurface::fill() const {
    // An alpha of 153 out of 255 is 0.6, so what lies behind still shows through.
    if (lightGlass_) return QColor(255, 255, 255, 153);
    QColor c = tint_;
    // The opacity is read at each call, not stored in the colour, so a derived note can still
    // change it after this base is constructed.
    c.setAlphaF(fillOpacity_);
    return c;
}

void NoteSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill());
    if (lightGlass_) {
        QColor border = tint_;
        border.setAlphaF(0.4f);
        p.setPen(QPen(border, 0.5));
    } else {
        p.setPen(Qt::NoPen);
    }
    // The inset of 0.25 is half the 0.5 border, which keeps the whole stroke inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
}

QString ClockNote::message(const CameraClock::Wrong& wrong) {
    return QStringLiteral("Its clips say ") + Texts::dayYearText(wrong.says.toQDateTime()) +
           QStringLiteral(". New project will use today's date instead.");
}

// Passing false means this note has no light-glass form, so its fill is the yellow tint at the
// opacity set below.
ClockNote::ClockNote(const CameraClock::Wrong& wrong, QWidget* parent) : NoteSurface(QColor(255, 204, 0), false, parent) {
    fillOpacity_ = 0.16f;
    setObjectName(QStringLiteral("clockNote"));
    const QString title = Texts::clockNoteText(wrong.camera);
    setAccessibleName(title + QStringLiteral(". ") + message(wrong));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(notesSymbolLabel(QStringLiteral("clock.badge.exclamationmark"), notesOrange, 13, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    // A long camera model (a name of many words, or one long word a camera
    // writes) is broken where the note's width runs out, never cut at its edge.
    title_ = limitedLabel(std::numeric_limits<int>::max(), Look::font(11, QFont::DemiBold), 1.0, this);
    title_->setText(title);
    title_->setObjectName(QStringLiteral("clockTitle"));
    column->addWidget(title_);
    message_ = plainLabel(message(wrong), Look::font(11), Look::secondary, this);
    message_->setObjectName(QStringLiteral("clockMessage"));
    message_->setWordWrap(true);
    column->addWidget(message_);
    row->addLayout(column, 1);
}

// The height of wrapped text is known only once its width is. Both minimums are set anew at each
// resize, so a narrower note asks for more lines and a wider one gives them back.
void ClockNote::resizeEvent(QResizeEvent* event) {
    // The note's layout has placed the message at its new width by now.
    NoteSurface::resizeEvent(event);
    title_->setMinimumHeight(title_->heightForWidth(title_->width()));
    message_->setMinimumHeight(message_->heightForWidth(message_->width()));
}

QString SecondCopyNote::text(const QString& drive) {
    return QStringLiteral("Every file on this card has a checked copy on ") + drive +
           QStringLiteral(". Keep a second copy before you format.");
}

SecondCopyNote::SecondCopyNote(const QString& drive, bool onGlass, QWidget* parent)
    : NoteSurface(Look::statusGreen(), lightGlass(onGlass, parent ? parent->palette() : QPalette()), parent) {
    setObjectName(QStringLiteral("secondCopyNote"));
    setAccessibleName(text(drive));
    // Asked again from the note's own palette, now that the base is constructed. This answer picks
    // the symbol and text colours; the surface keeps the one it was given.
    const bool light = lightGlass(onGlass, palette());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(notesSymbolLabel(QStringLiteral("externaldrive.badge.checkmark"),
                               light ? Look::darkStatusGreen() : Look::statusGreen(), 13, this));
    row->addWidget(noteText(text(drive), light, this), 1);
}

QString OnlyOnComputerNote::text() {
    return QStringLiteral("Only one copy so far. Every file is checked and safe on your ") + PlatformWords::computer +
           QStringLiteral(", but a ") + PlatformWords::computer +
           QStringLiteral(" can be lost, stolen or fail. Copy it to a backup drive or an SSD too: Veskar says Safe to "
                          "format once it sees it there.");
}

OnlyOnComputerNote::OnlyOnComputerNote(bool onGlass, QWidget* parent)
    : NoteSurface(notesOrange, lightGlass(onGlass, parent ? parent->palette() : QPalette()), parent) {
    setObjectName(QStringLiteral("onlyOnComputerNote"));
    setAccessibleName(text());
    // Only the text depends on this answer, since the triangle is the same orange in both forms.
    const bool light = lightGlass(onGlass, palette());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(notesSymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), notesOrange, 12, this));
    row->addWidget(noteText(text(), light, this), 1);
}

// The darker pair goes on light backgrounds. A safe answer is 52, 199, 89 on dark and 26, 107, 45
// on light.
QColor PopUpAnswer::colour(bool safe, const QPalette& palette) {
    if (Look::isDark(palette)) return safe ? Look::statusGreen() : Look::statusRed();
    return safe ? Look::darkStatusGreen() : Look::darkStatusRed();
}

PopUpAnswer::PopUpAnswer(const QString& text, const QString& symbol, bool safe, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("popUpAnswer"));
    setAccessibleName(text);
    // Both colours are taken again when the scheme changes while the answer shows.
    const auto tint = [safe](const QPalette& p) { return colour(safe, p); };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* mark = new SymbolLabel(symbol, tint, 12, this);
    mark->setAlignment(Qt::AlignTop);
    row->addWidget(mark);
    words_ = plainLabel(text, wordsFont(), 1.0, this);
    InkFollower::follow(words_, tint);
    // A long answer beside a button wraps instead of running under it.
    words_->setWordWrap(true);
    row->addWidget(words_, 1);
}

// The weight comes from the current palette, so it has to be asked for again whenever the palette
// changes.
QFont PopUpAnswer::wordsFont() const { return Look::font(12, Look::isDark(palette()) ? QFont::Medium : QFont::DemiBold); }

void PopUpAnswer::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the weight is renewed here; InkFollower was given the colour. The font is set on the
    // child label, so this does not bring the same event back to this widget.
    if (event->type() == QEvent::PaletteChange) words_->setFont(wordsFont());
}
