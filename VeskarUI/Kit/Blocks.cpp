#include "VeskarUI/Kit/Blocks.h"

#include "Common/Text.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarUI/Kit/FlowRow.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/Texts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

void emptyLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        if (QLayout* inner = item->layout()) emptyLayout(inner);
        delete item;
    }
}

void focusMadeAgain(QWidget* control) {
    // The control and the parents made with it, never one hidden on purpose
    // (a page of a stack not on show, say).
    std::vector<QWidget*> unshown;
    for (QWidget* w = control; w && !w->isWindow() && !w->isVisible(); w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_WState_ExplicitShowHide)) break;
        unshown.push_back(w);
    }
    for (auto w = unshown.rbegin(); w != unshown.rend(); ++w) (*w)->show();
    control->setFocus(Qt::OtherFocusReason);
}

QWidget* fixedWidthBody(QWidget* sheet, int width) {
    auto* body = new QWidget(sheet);
    body->setFixedWidth(width);
    auto* outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->addWidget(body);
    return body;
}

namespace {

// The palette's text colour at an opacity, taken again when the appearance changes.
void followInk(QWidget* label, double opacity) {
    InkFollower::follow(label, [opacity](const QPalette& palette) { return Look::ink(palette, opacity); });
}

}  // namespace

QFrame* divider(QWidget* parent, double opacity) {
    auto* l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Plain);
    l->setObjectName(QStringLiteral("divider"));
    followInk(l, opacity);
    return l;
}

QLabel* plainLabel(const QString& text, const QFont& font, double opacity, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    if (opacity < 1.0) {
        followInk(label, opacity);
        // Inside a button a label would draw in the button's text colour.
        label->setForegroundRole(QPalette::WindowText);
    }
    return label;
}

bool takesReturn(const QWidget* focus) {
    if (!focus) return false;
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
        qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(focus)) return combo->isEditable();
    return false;
}

QAbstractButton* focusedButton(const QWidget* within) {
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!button || button->isCheckable() || !within || !within->isAncestorOf(button)) return nullptr;
    return button->window()->testAttribute(Qt::WA_KeyboardFocusChange) ? button : nullptr;
}

// ---- Placeholder ----

Placeholder::Placeholder(const QString& text, QWidget* parent)
    : QWidget(parent), label_(limitedLabel(4, Look::font(13), Look::secondary, this)) {
    setObjectName(QStringLiteral("placeholder"));
    // A drive's or folder's long name wraps, breaking inside a name with no
    // space, then ends in "…" rather than widening the page.
    label_->setText(text);
    label_->setObjectName(QStringLiteral("placeholderText"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setAccessibleName(text);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QString Placeholder::text() const {
    return label_->text();
}

// ---- StatusHeader ----

LineLimitedLabel* limitedLabel(int lines, const QFont& font, double opacity, QWidget* parent) {
    auto* label = new LineLimitedLabel(lines, parent);
    label->setFont(font);
    followInk(label, opacity);
    return label;
}

LineLimitedLabel* rowLine(const QString& text, const QFont& font, double opacity, const QString& name, QWidget* row) {
    LineLimitedLabel* label = limitedLabel(1, font, opacity, row);
    label->setForegroundRole(QPalette::WindowText);
    label->setObjectName(name);
    label->setText(text);
    return label;
}

LineLimitedLabel* wrappingLabel(const QString& text, const QFont& font, double opacity, QWidget* parent) {
    // In effect no limit: no sentence of a view comes near it.
    constexpr int anyLines = 1000;
    LineLimitedLabel* label = limitedLabel(anyLines, font, opacity, parent);
    label->setText(text);
    return label;
}

namespace {

// A column centred on the height it is given, as tall as its lines at its
// width. (A layout placed with an alignment is given no more than its height
// on one line, so a title or detail that wraps would be cut at the foot.)
class CentredColumn : public QVBoxLayout {
public:
    void setGeometry(const QRect& rect) override {
        const int tall = std::min(rect.height(), hasHeightForWidth() ? heightForWidth(rect.width()) : sizeHint().height());
        QVBoxLayout::setGeometry(QRect(rect.x(), rect.y() + (rect.height() - tall) / 2, rect.width(), tall));
    }
};

}  // namespace

StatusHeader::StatusHeader(const Content& content, QWidget* parent)
    : QWidget(parent),
      ring_(new HeaderRing(content.ring, this)),
      title_(plainLabel({}, Look::digitsFont(18, QFont::DemiBold), 1.0, this)),
      subdetail_(limitedLabel(2, Look::digitsFont(11), Look::secondary, this)),
      detail_(limitedLabel(2, Look::digitsFont(11), Look::secondary, this)),
      note_(limitedLabel(2, Look::digitsFont(11), Look::tertiary, this)),
      dot_(nullptr),
      buttons_(new FlowRow) {
    setObjectName(QStringLiteral("statusHeader"));
    title_->setObjectName(QStringLiteral("headerTitle"));
    detail_->setObjectName(QStringLiteral("headerDetail"));
    subdetail_->setObjectName(QStringLiteral("headerSubdetail"));
    note_->setObjectName(QStringLiteral("headerNote"));
    // The title reads whole: a title longer than the room goes on to a second line.
    // The sub-detail, which may name the drive, wraps and then ends in "…".
    title_->setWordWrap(true);

    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(20, 16, 20, 16);
    grid_->setHorizontalSpacing(16);
    grid_->setVerticalSpacing(12);
    grid_->addWidget(ring_, 0, 0, Qt::AlignVCenter);
    auto* lines = new CentredColumn;
    lines->setSpacing(3);
    lines->addWidget(title_);
    lines->addWidget(subdetail_);
    auto* detailRow = new QHBoxLayout;
    detailRow->setSpacing(5);
    dot_ = new StatusDot(Status::green, this);
    dot_->setObjectName(QStringLiteral("headerDot"));
    detailRow->addWidget(dot_, 0, Qt::AlignTop);
    detailRow->addWidget(detail_, 1);
    lines->addLayout(detailRow);
    lines->addWidget(note_);
    grid_->addLayout(lines, 0, 1);
    grid_->setColumnStretch(1, 1);
    buttons_->setSpacing(8);
    placeButtons(true);
    setContent(content);
}

void StatusHeader::placeButtons(bool beside) {
    if (beside == beside_ && grid_->indexOf(buttons_) >= 0) return;
    beside_ = beside;
    grid_->removeItem(buttons_);
    buttons_->setParent(nullptr);  // so the grid takes it again
    if (beside)
        grid_->addLayout(buttons_, 0, 2, Qt::AlignVCenter | Qt::AlignRight);
    else
        grid_->addLayout(buttons_, 1, 1, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    grid_->setColumnMinimumWidth(2, 0);
    grid_->invalidate();
    updateGeometry();
}

void StatusHeader::fitButtons(int width) {
    // Beside the texts while the title still reads whole there and the detail
    // has a fair width; below them otherwise.
    const QMargins m = grid_->contentsMargins();
    const int textRoom = width - m.left() - m.right() - ring_->width() - 2 * grid_->horizontalSpacing() -
                         buttons_->oneLineWidth();
    const int titleWidth = title_->fontMetrics().horizontalAdvance(title_->text()) + 1;
    placeButtons(buttons_->count() == 0 || textRoom >= std::max(titleWidth, minimumTextWidth));
}

void StatusHeader::resizeEvent(QResizeEvent* event) {
    fitButtons(event->size().width());
    QWidget::resizeEvent(event);
}

bool StatusHeader::event(QEvent* event) {
    // A piece added to or taken from the row may move it.
    if (event->type() == QEvent::LayoutRequest) fitButtons(width());
    return QWidget::event(event);
}

void StatusHeader::setContent(const Content& c) {
    ring_->setKind(c.ring);
    title_->setText(c.title);
    detail_->setText(c.detail);
    subdetail_->setVisible(c.subdetail.has_value());
    subdetail_->setText(c.subdetail.value_or(QString()));
    note_->setVisible(c.note.has_value());
    note_->setText(c.note.value_or(QString()));
    fitButtons(width());
    dot_->setVisible(c.dot.has_value());
    if (c.dot) {
        // The header's dot is red for anything but green.
        dot_->setStatus(*c.dot == Status::green ? Status::green : Status::red);
        dot_->setAccessibleName(StatusDot::spoken(*c.dot));
    }
}

// The text of a disabled button: the desktop's own disabled colour, which keeps
// its contrast on the button's surface; a palette that gives none (the same
// colour as enabled) gets the secondary ink.
QColor disabledInk(const QPalette& palette) {
    const QColor given = palette.color(QPalette::Disabled, QPalette::ButtonText);
    return given != palette.color(QPalette::Active, QPalette::ButtonText) ? given : Look::ink(palette, Look::secondary);
}

// ---- CountingLine ----

CountingLine::CountingLine(const QString& text, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("countingLine"));
    setTextFormat(Qt::PlainText);
    setFont(Look::digitsFont(font().pixelSize() > 0 ? font().pixelSize() : 12));
    setLine(text);
}

void CountingLine::setLine(const QString& text) {
    setText(text);
    setAccessibleName(text);
    updateGeometry();
}

QSize CountingLine::sizeHint() const {
    const QFontMetrics m(font());
    const QString reserve = Texts::digitPlaceholder(text());
    return QSize(std::max(m.horizontalAdvance(reserve), m.horizontalAdvance(text())) + 2, m.height());
}

// ---- KitButton ----

KitButton::KitButton(Kind kind, const QString& text, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setText(text);
    setAccessibleName(Texts::readTitle(text));
    setFont(Look::font(12, kind == Kind::primary ? QFont::Medium : QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize KitButton::sizeHint() const {
    const QFontMetrics m(font());
    return QSize(m.horizontalAdvance(text()) + 22, m.height() + 8);
}

QSize KitButton::minimumSizeHint() const {
    const QSize whole = sizeHint();
    if (wraps_) return {std::min(whole.width(), QFontMetrics(font()).averageCharWidth() * 20 + 22), whole.height()};
    if (!shrinks_) return whole;
    return {std::min(whole.width(), QFontMetrics(font()).averageCharWidth() * 12 + 22), whole.height()};
}

void KitButton::setWraps(bool wraps) {
    wraps_ = wraps;
    // Narrower than its title, and then taller: a layout gives it the height of its lines.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(wraps ? QSizePolicy::Preferred : QSizePolicy::Minimum);
    if (wraps) policy.setVerticalPolicy(QSizePolicy::Preferred);
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    updateGeometry();
}

QStringList KitButton::titleLines(int width) const {
    // The title as read: a title's "&&" is one ampersand.
    const QString title = Texts::readTitle(text());
    if (!wraps_ || sizeHint().width() <= width) return {title};
    QTextLayout layout(title, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width - 22, 1));
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int KitButton::heightForWidth(int width) const {
    if (!wraps_) return QAbstractButton::heightForWidth(width);
    return int(titleLines(width).size()) * QFontMetrics(font()).height() + 8;
}

void KitButton::setShrinks(bool shrinks) {
    shrinks_ = shrinks;
    // A layout takes a widget below its size hint, down to its minimum size
    // hint, only when its policy lets it shrink.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(shrinks ? QSizePolicy::Preferred : QSizePolicy::Minimum);
    setSizePolicy(policy);
    updateGeometry();
}

QString KitButton::shownTitle() const {
    if (wraps_) return titleLines(width()).join(QLatin1Char(' '));
    if (sizeHint().width() <= width()) return text();
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width() - 22, Qt::TextShowMnemonic);
}

void KitButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = isEnabled();
    const bool pressed = isDown();
    if (kind_ == Kind::primary) {
        QColor fill = Look::systemBlue(palette());
        fill.setAlphaF((enabled ? 1.0f : 0.35f) * (pressed ? 0.8f : 1.0f));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, 6, 6);
        p.setPen(QColor(255, 255, 255, enabled ? 255 : 140));
    } else {
        QColor fill = palette().color(QPalette::Base);
        fill.setAlphaF(pressed ? 0.7f : 1.0f);
        p.setBrush(fill);
        p.setPen(QPen(Look::ink(palette(), 0.15), 1.0));
        p.drawRoundedRect(box, 6, 6);
        p.setPen(enabled ? Look::ink(palette(), 1.0) : disabledInk(palette()));
    }
    p.setFont(font());
    // A title's "&&" is one ampersand (a name with "&" in it is written doubled).
    const QString title = wraps_ ? QString() : shownTitle();
    const bool cut = !wraps_ && title != text();
    if (toolTip().isEmpty() || tipIsTitle_) {
        const QString whole = Look::plainTip(Texts::readTitle(text()));
        if (cut && toolTip() != whole) setToolTip(whole);
        if (!cut && tipIsTitle_) setToolTip({});
        tipIsTitle_ = cut;
    }
    if (wraps_) {
        // Each line centred, the lines together on the button's middle.
        const QStringList lines = titleLines(width());
        const int lineHeight = QFontMetrics(font()).height();
        QRect line(0, (height() - int(lines.size()) * lineHeight) / 2, width(), lineHeight);
        for (const QString& text : lines) {
            p.drawText(line, Qt::AlignCenter, text);
            line.translate(0, lineHeight);
        }
    } else {
        p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, title);
    }
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setBrush(Qt::NoBrush);
        if (kind_ == Kind::primary) {
            // A blue ring would vanish on the blue fill: a light ring inside its edge.
            p.setPen(QPen(QColor(255, 255, 255, 230), 1.5));
            p.drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), 4, 4);
        } else {
            p.setPen(QPen(Look::systemBlue(palette()), 1.5));
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
    }
}

// ---- Bars ----

QString driveSymbol(const QString& driveName) {
    for (const ComputerFolders::Root& root : ComputerFolders::roots()) {
        if (root.name() == driveName) return QStringLiteral("laptopcomputer");
    }
    return QStringLiteral("externaldrive.fill");
}

namespace {

// One crumb: a symbol and a name cut in the middle, given whole in its tip
// while it is cut; a button when it opens something. The symbol's colour is
// taken from the palette as it is drawn, so it follows the appearance as the
// name does.
class Crumb : public QAbstractButton {
public:
    Crumb(const QString& symbol, SymbolLabel::Colour tint, const QString& name, int symbolPx, const QFont& font,
          double opacity, bool clickable, QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol), tint_(std::move(tint)), opacity_(opacity), symbolPx_(symbolPx),
          clickable_(clickable) {
        // Its "&" doubled, so that it shows and is read as written and marks no Alt key.
        setText(Texts::titleText(name));
        setFont(font);
        setAccessibleName(name);
        setObjectName(QStringLiteral("crumb"));
        setProperty("clickable", clickable);
        setProperty("current", font.weight() >= QFont::DemiBold);
        setProperty("givesWay", true);  // as the kit's buttons that cut their title
        // A crumb that opens nothing is no stop for the keyboard either; it
        // still shows its tip.
        if (!clickable) {
            setFocusPolicy(Qt::NoFocus);
        } else {
            setCursor(Qt::PointingHandCursor);
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        return QSize(symbolPx_ + 4 + QFontMetrics(font()).horizontalAdvance(shown()) + 2, QFontMetrics(font()).height());
    }
    QSize minimumSizeHint() const override { return QSize(symbolPx_ + 30, QFontMetrics(font()).height()); }
    // The tip while the name is whole; a cut name is its own tip.
    void setOwnTip(const QString& tip) {
        ownTip_ = tip;
        followTip();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QAbstractButton::resizeEvent(event);
        followTip();
    }
    // A crumb that opens nothing leaves its clicks to the bar.
    void mousePressEvent(QMouseEvent* event) override {
        if (clickable_) QAbstractButton::mousePressEvent(event);
        else event->ignore();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (clickable_) QAbstractButton::mouseReleaseEvent(event);
        else event->ignore();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int y = (height() - symbolPx_) / 2;
        p.drawPixmap(0, y, Look::tinted(symbol_, tint_(palette()), symbolPx_, devicePixelRatioF()));
        p.setFont(font());
        p.setPen(Look::ink(palette(), opacity_));
        const QRect textBox = rect().adjusted(symbolPx_ + 4, 0, 0, 0);
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   QFontMetrics(font()).elidedText(shown(), Qt::ElideMiddle, textBox.width()));
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Look::systemBlue(palette()), 1.5));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        }
    }

private:
    // The name as its characters are stored, on one line (a folder's name may
    // hold line breaks or marks that turn the text after them around).
    QString shown() const { return Text::oneLine(accessibleName()); }
    void followTip() { setToolTip(width() < sizeHint().width() ? Look::plainTip(accessibleName()) : ownTip_); }

    QString symbol_;
    SymbolLabel::Colour tint_;
    double opacity_;
    int symbolPx_;
    bool clickable_;
    QString ownTip_;
};

QColor driveTint(const QPalette& palette) { return Look::ink(palette, Look::secondary); }
QColor folderTint(const QPalette& palette) { return Look::systemBlue(palette); }

QLabel* chevron(int px, QWidget* parent) {
    return new SymbolLabel(QStringLiteral("chevron.right"), [](const QPalette& p) { return Look::ink(p, Look::tertiary); }, px,
                           parent);
}

QStringList components(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

PathBar::PathBar(const std::optional<QString>& label, const QString& drive, const std::optional<QString>& path,
                 const QString& emptyText, const QString& help, std::function<void(const QString&)> open,
                 QWidget* parent)
    : CrumbBar(24, 12, 4, parent) {
    setObjectName(QStringLiteral("pathBar"));
    QHBoxLayout* row = this->row();
    if (label) {
        row->addWidget(plainLabel(*label, Look::font(11), Look::secondary, this));
        row->addSpacing(2);
    }
    if (path) {
        const QStringList parts = components(*path);
        const QFont regular = Look::font(11), bold = Look::font(11, QFont::DemiBold);
        auto* driveCrumb = new Crumb(driveSymbol(drive), driveTint, drive, 10,
                                     parts.isEmpty() ? bold : regular, 1.0, true, this);
        driveCrumb->setOwnTip(Look::plainTip(help));
        connect(driveCrumb, &QAbstractButton::clicked, this, [open] { open(QString()); });
        row->addWidget(driveCrumb, parts.isEmpty() ? 1 : 0);
        setCurrent(driveCrumb);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            row->addWidget(chevron(7, this));
            const bool last = i == parts.size() - 1;
            auto* crumb = new Crumb(QStringLiteral("folder.fill"), folderTint, parts[i], 10,
                                    last ? bold : regular, 1.0, true, this);
            crumb->setOwnTip(Look::plainTip(help));
            const QString target = parts.mid(0, i + 1).join(QLatin1Char('/'));
            connect(crumb, &QAbstractButton::clicked, this, [open, target] { open(target); });
            row->addWidget(crumb, last ? 1 : 0);
            if (last) setCurrent(crumb);
        }
    } else {
        QFont italic = Look::font(11);
        italic.setItalic(true);
        // Cut at the bar's end with "…" rather than clipped there.
        LineLimitedLabel* said = limitedLabel(1, italic, Look::secondary, this);
        said->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        said->setText(emptyText);
        row->addWidget(said, 1);
        setCurrent(said);
    }
    row->addStretch(0);
}

FolderBar::FolderBar(const QString& drive, const QString& folder, std::function<void()> up,
                     std::function<void(const QString&)> open, QWidget* parent)
    : CrumbBar(32, 10, 6, parent) {
    setObjectName(QStringLiteral("folderBar"));
    const QStringList parts = components(folder);
    QHBoxLayout* row = this->row();

    auto* back = new QToolButton(this);
    back_ = back;
    back->setObjectName(QStringLiteral("folderBack"));
    back->setAutoRaise(true);
    tintBack();
    back->setFixedSize(24, 22);
    back->setEnabled(!parts.isEmpty());
    back->setAccessibleName(QStringLiteral("Back"));
    if (!parts.isEmpty()) {
        const QStringList parent = parts.mid(0, parts.size() - 1);
        back->setToolTip(Look::plainTip(QStringLiteral("Back to ") + (parent.isEmpty() ? drive : parent.last())));
    }
    connect(back, &QToolButton::clicked, this, [up] { up(); });
    row->addWidget(back);
    // Like the back button it stands for, the key works from anywhere in the window.
    auto* upKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), this);
    upKey->setContext(Qt::WindowShortcut);
    connect(upKey, &QShortcut::activated, this, [up, root = parts.isEmpty()] {
        if (!root) up();
    });

    const QFont regular = Look::font(12), bold = Look::font(12, QFont::DemiBold);
    auto* driveCrumb = new Crumb(driveSymbol(drive), driveTint, drive, 11,
                                 parts.isEmpty() ? bold : regular, parts.isEmpty() ? 1.0 : Look::secondary,
                                 !parts.isEmpty(), this);
    if (!parts.isEmpty()) {
        driveCrumb->setOwnTip(Look::plainTip(QStringLiteral("Open ") + drive));
        connect(driveCrumb, &QAbstractButton::clicked, this, [open] { open(QString()); });
    }
    row->addWidget(driveCrumb, parts.isEmpty() ? 1 : 0);
    setCurrent(driveCrumb);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        row->addWidget(chevron(9, this));
        const bool last = i == parts.size() - 1;
        auto* crumb = new Crumb(QStringLiteral("folder.fill"), folderTint, parts[i], 11,
                                last ? bold : regular, last ? 1.0 : Look::secondary, !last, this);
        if (!last) {
            crumb->setOwnTip(Look::plainTip(QStringLiteral("Open ") + parts[i]));
            const QString target = parts.mid(0, i + 1).join(QLatin1Char('/'));
            connect(crumb, &QAbstractButton::clicked, this, [open, target] { open(target); });
        }
        row->addWidget(crumb, last ? 1 : 0);
        if (last) setCurrent(crumb);
    }
    row->addStretch(0);
}

void FolderBar::changeEvent(QEvent* event) {
    CrumbBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) tintBack();
}

void FolderBar::tintBack() {
    back_->setIcon(QIcon(Look::tinted(QStringLiteral("chevron.left"), Look::ink(palette()), 12, devicePixelRatioF())));
}

FileName::FileName(const QString& symbol, const QColor& tint, const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileName"));
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* icon = new QLabel(this);
    icon->setFixedWidth(16);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(Look::tinted(symbol, tint, 12, devicePixelRatioF()));
    row->addWidget(icon);
    row->addWidget(plainLabel(name, Look::font(12), 1.0, this), 1);
}

StatusBar::StatusBar(const QString& text, QWidget* parent) : LineLimitedLabel(1, parent) {
    setObjectName(QStringLiteral("statusBar"));
    setText(text);
    setFont(Look::font(11));
    followInk(this, Look::secondary);
    setAlignment(Qt::AlignCenter);
    setFixedHeight(22);
}
