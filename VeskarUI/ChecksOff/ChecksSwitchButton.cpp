/*
 * Paints a small switch with its label and turns clicks into changes of the model's checks. The
 * state is read from the model for each paint and click, and apply() brings the tip, the spoken
 * state and the enabled flag into line whenever the model or the backup runner reports a change.
 */
#include "VeskarUI/ChecksOff/ChecksSwitchButton.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QPainter>

ChecksSwitchButton::ChecksSwitchButton(AppModel& model, QWidget* parent) : QAbstractButton(parent), model_(model) {
    setObjectName(QStringLiteral("checksSwitch"));
    setText(QStringLiteral("Veskar checks"));
    setAccessibleName(text());
    setFont(Look::font(12));
    setCursor(Qt::PointingHandCursor);
    setCheckable(false);
    // The new setting is the present asleep state: asleep gives setChecks(true), awake gives
    // setChecks(false).
    connect(this, &QAbstractButton::clicked, this, [this] { model_.checksOff().setChecks(model_.asleep()); });
    // Copies and backups start and end without a field of the header changing.
    connect(&model_, &AppModel::modelChanged, this, &ChecksSwitchButton::apply);
    connect(&model_.backupRunner(), &BackupRunner::changed, this, &ChecksSwitchButton::apply);
    apply();
}

void ChecksSwitchButton::apply() {
    const bool off = model_.asleep();
    // With checks off the button is always enabled, so they can be switched on again.
    const bool free = off || model_.checksOff().canSwitchChecksOff();
    const QString tip = off ? offTip : free ? onTip : copyingTip;
    if (toolTip() != Look::plainTip(tip)) setToolTip(Look::plainTip(tip));
    setAccessibleDescription(off ? QStringLiteral("Off") : QStringLiteral("On"));
    if (isEnabled() != free) setEnabled(free);
    update();
}

QSize ChecksSwitchButton::sizeHint() const {
    // 22 for the switch, 5 for the gap and 2 to spare; paintEvent() starts the text at 27 to
    // match.
    return QSize(22 + 5 + QFontMetrics(font()).horizontalAdvance(text()) + 2, 28);
}

void ChecksSwitchButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(isDown() ? 0.6 : 1.0);
    MiniSwitch::paint(p, QRectF(0, (height() - 13) / 2.0, 22, 13), !model_.asleep(), palette());
    p.setFont(font());
    p.setPen(Look::ink(palette(), isEnabled() ? 1.0 : Look::tertiary));
    p.drawText(rect().adjusted(27, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        // Full opacity again, or the focus ring would fade with a pressed button.
        p.setOpacity(1.0);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Look::systemBlue(palette()), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    }
}
