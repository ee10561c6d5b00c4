/*
 * Draws one folder row and turns mouse presses into signals, without picking anything itself: the
 * row shows as picked or ringed only once setPicked or setRinged says so. Texts and symbols get
 * their colours in colour, while the fill and the ring are painted in paintEvent, so a change of
 * the picked state needs both.
 */
#include "VeskarUI/Setup/PickerRow.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

PickerRow::PickerRow(const SetupFolders::Entry& entry, QWidget* parent) : QWidget(parent), entry_(entry) {
    setObjectName(QStringLiteral("pickerRow"));
    setFixedHeight(30);
    setAccessibleName(entry.name);
    icon_ = new QLabel(this);
    name_ = plainLabel(entry.name, Look::font(13), 1.0, this);
    name_->setObjectName(QStringLiteral("rowName"));
    name_->setWordWrap(false);
    count_ = plainLabel(WizardTexts::rowCount(entry), Look::font(11.5), 1.0, this);
    count_->setObjectName(QStringLiteral("rowCount"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    row->addWidget(icon_);
    row->addWidget(name_);
    row->addWidget(count_);
    row->addStretch(1);
    row->addSpacing(4);
    // chevron_ stays null on a row that cannot be opened, which is why colour checks it.
    if (opens()) {
        chevron_ = new QToolButton(this);
        chevron_->setObjectName(QStringLiteral("lookInside"));
        chevron_->setAutoRaise(true);
        chevron_->setFixedSize(22, 22);
        // Without focus of its own, a click on the chevron leaves the keyboard focus where it was.
        chevron_->setFocusPolicy(Qt::NoFocus);
        chevron_->setCursor(Qt::PointingHandCursor);
        const QString help = QStringLiteral("Look inside ") + entry.name;
        chevron_->setToolTip(Look::plainTip(help));
        chevron_->setAccessibleName(help);
        connect(chevron_, &QToolButton::clicked, this, &PickerRow::open);
        row->addWidget(chevron_);
    }
    colour();
}

void PickerRow::setPicked(bool picked) {
    if (picked == picked_) return;
    picked_ = picked;
    colour();
    update();
}

void PickerRow::setRinged(bool ringed) {
    if (ringed == ringed_) return;
    ringed_ = ringed;
    update();
}

// The row's symbols and texts are coloured from its palette: the desktop
// turning dark or light colours them again.
void PickerRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change may arrive before the labels exist. count_ is the last of the three to be
    // made, so once it is set colour can use them all. colour sets the labels' palettes and not
    // the row's, so it does not lead back here.
    if (event->type() == QEvent::PaletteChange && count_) colour();
}

void PickerRow::colour() {
    const QPalette& pal = palette();
    const QColor white(Qt::white);
    const QColor secondary = Look::ink(pal, Look::secondary);
    // Picked goes before reserved: on the blue fill all is white, whatever the entry.
    const QColor iconInk = picked_ ? white : entry_.reserved ? Look::ink(pal, Look::secondary * 0.5) : Look::systemBlue(pal);
    icon_->setPixmap(Look::tinted(QStringLiteral("folder.fill"), iconInk, 13, devicePixelRatioF()));
    const auto paint = [](QLabel* label, const QColor& c) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, c);
        label->setPalette(p);
    };
    paint(name_, picked_ ? white : entry_.reserved ? secondary : Look::ink(pal));
    QColor countInk = white;
    countInk.setAlphaF(0.85f);
    paint(count_, picked_ ? countInk : secondary);
    if (chevron_) {
        chevron_->setIcon(QIcon(Look::tinted(QStringLiteral("chevron.right"), picked_ ? white : secondary, 11,
                                             devicePixelRatioF())));
    }
}

void PickerRow::mousePressEvent(QMouseEvent* event) {
    // Accepted for reserved folders and other buttons as well, so the press does not travel on to
    // the parent widgets.
    event->accept();
    if (event->button() == Qt::LeftButton && !entry_.reserved) emit pick();
}

// Qt sends an ordinary press before the double click, so pick has already gone out once by now: a
// row that opens gives pick and then pickAndOpen, the others give pick twice.
void PickerRow::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || entry_.reserved) return;
    if (opens()) {
        emit pickAndOpen();
    } else {
        emit pick();
    }
}

void PickerRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (picked_) p.fillRect(rect(), Look::systemBlue(palette()));
    if (ringed_) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(picked_ ? QColor(Qt::white) : Look::systemBlue(palette()), 1.5));
        // The pen is 1.5 wide and straddles the line: moved in by 1, it covers 0.25 to 1.75 from
        // the edge and is not clipped.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
