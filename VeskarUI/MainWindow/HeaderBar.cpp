/*
 * Fills the strip above the detail pages and keeps it in step with the model. Clicks go to the
 * model or its hooks and change nothing here directly. When the model reports a changed field,
 * headerField() says whether it matters, and HeaderBar::apply() then reads everything again and
 * passes the call on to the backup-checks switch if there is one. Two things follow signals of
 * their own: the sort button's tip goes by whether its global key is held, and the icons are made
 * again when the palette changes.
 */
#include "VeskarUI/MainWindow/HeaderBar.h"
#include "VeskarModel/Drives/DriveList.h"

#include "VeskarModel/ChecksOff.h"
#include "VeskarUI/ChecksOff/ChecksSwitchButton.h"

#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <set>

QString driveDescription(AppModel& model, const DriveRecord& drive) {
    switch (drive.role) {
    case DriveRole::backup: return QStringLiteral("Backup drive");
    case DriveRole::working: {
        if (!drive.isComputerFolder()) return QStringLiteral("Working drive");
        QString text = QStringLiteral("Working folder on this computer");
        // If the id names no known root, the sentence ends without a place.
        if (const std::optional<ComputerFolders::Root> root = ComputerFolders::rootId(drive.uuid))
            text += QStringLiteral(" · in ") + root->placeWords();
        return text;
    }
    case DriveRole::card: {
        // A set, so each camera is named once and in sorted order: files from B, A and B again
        // give "A + B card". With no check result to read, or only files whose camera is unknown,
        // the set stays empty and the answer is plain "Card".
        std::set<QString> cameras;
        if (const auto* it = cardValue(model.card(drive.uuid), &CardSession::check1); it) {
            for (const Check1Result::File& f : it->files) {
                if (f.camera != Metadata::unknownCamera) cameras.insert(f.camera);
            }
        }
        if (cameras.empty()) return QStringLiteral("Card");
        QStringList names(cameras.begin(), cameras.end());
        return names.join(QStringLiteral(" + ")) + QStringLiteral(" card");
    }
    case DriveRole::ignore:
    case DriveRole::unassigned: break;
    }
    return {};
}

// ---- BackupChecksButton ----

BackupChecksButton::BackupChecksButton(AppModel& model, QWidget* parent) : QAbstractButton(parent), model_(model) {
    setObjectName(QStringLiteral("backupChecks"));
    setText(QStringLiteral("Backup checks"));
    setAccessibleName(text());
    setFont(Look::font(12));
    setCursor(Qt::PointingHandCursor);
    // The click changes only the model. The new look arrives when the header hears of the changed
    // field and calls apply().
    connect(this, &QAbstractButton::clicked, this,
            [this] { model_.sidebar().setShowBackups(!model_.sidebar().showBackups()); });
    apply();
}

void BackupChecksButton::apply() {
    const bool on = model_.sidebar().showBackups();
    setToolTip(Look::plainTip(on ? QStringLiteral("Backup checks are on: your projects show whether they're on a backup "
                                                  "drive. Click to switch them off.")
                                 : QStringLiteral("Backup checks are off. Click to check your projects against your "
                                                  "backup drives.")));
    setAccessibleDescription(on ? QStringLiteral("On") : QStringLiteral("Off"));
    setChecked(on);
    // paintEvent() reads the on or off state from the model, so a change shows only once a repaint
    // is asked for.
    update();
}

QSize BackupChecksButton::sizeHint() const {
    // 22 for the switch, 5 for the gap, then the words and 2 to spare. The first two make the 27
    // at which paintEvent() starts the text, so they have to change together.
    return QSize(22 + 5 + QFontMetrics(font()).horizontalAdvance(text()) + 2, 28);
}

void BackupChecksButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(isDown() ? 0.6 : 1.0);
    // Centred by height: in a button 28 high the switch starts at (28 - 13) / 2 = 7.5.
    MiniSwitch::paint(p, QRectF(0, (height() - 13) / 2.0, 22, 13), model_.sidebar().showBackups(), palette());
    p.setFont(font());
    p.setPen(Look::ink(palette(), isEnabled() ? 1.0 : Look::tertiary));
    p.drawText(rect().adjusted(27, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    // Reached by Tab, the switch shows it with a ring, as the kit's buttons do.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        // Back to full opacity, or the ring would fade with the rest while the button is held
        // down.
        p.setOpacity(1.0);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Look::systemBlue(palette()), 1.5));
        // Moved in by 0.75, half the pen's width, so the whole stroke falls inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
}

// ---- HeaderBar ----

namespace {

QToolButton* headerButton(const QString& name, const QString& symbol, const QString& text, const QString& help,
                          QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    // Kept so that changeEvent() can look the icon up again by its name.
    b->setProperty("symbol", symbol);
    b->setIcon(Look::icon(symbol));
    b->setIconSize(QSize(14, 14));
    b->setFont(Look::font(12));
    if (!text.isEmpty()) {
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // The arrows have no text of their own, so a screen reader is given the help words.
    b->setAccessibleName(text.isEmpty() ? help : text);
    b->setToolTip(Look::plainTip(help));
    b->setFocusPolicy(Qt::TabFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

// The fields the header is read from. A field newly used in apply() belongs here too, or the
// header stays stale until one of the others changes.
bool headerField(AppModel::Field f) {
    using F = AppModel::Field;
    return f == F::selection || f == F::drives || f == F::check1 || f == F::backStack || f == F::forwardStack ||
           f == F::showBackups || f == F::asleep;
}

}  // namespace

HeaderBar::HeaderBar(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), history_(new QWidget(this)) {
    setObjectName(QStringLiteral("headerBar"));
    setFixedHeight(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(14);

    // Both arrows sit in one widget, so apply() can hide them together with the space between
    // them.
    auto* historyRow = new QHBoxLayout(history_);
    historyRow->setContentsMargins(0, 0, 0, 0);
    historyRow->setSpacing(12);
    back_ = headerButton(QStringLiteral("back"), QStringLiteral("chevron.left"), {}, QStringLiteral("Back"), history_);
    forward_ = headerButton(QStringLiteral("forward"), QStringLiteral("chevron.right"), {}, QStringLiteral("Forward"), history_);
    back_->setFixedHeight(28);
    forward_->setFixedHeight(28);
    historyRow->addWidget(back_);
    historyRow->addWidget(forward_);
    row->addWidget(history_);
    connect(back_, &QToolButton::clicked, this, [this] { model_.navigation().goBack(); });
    connect(forward_, &QToolButton::clicked, this, [this] { model_.navigation().goForward(); });

    const auto oneLine = [this](const QFont& font, double ink, const QString& name) {
        auto* label = new LineLimitedLabel(1, this);
        label->setFont(font);
        InkFollower::follow(label, [ink](const QPalette& p) { return Look::ink(p, ink); });
        label->setObjectName(name);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        return label;
    };
    title_ = oneLine(Look::font(13, QFont::DemiBold), 1.0, QStringLiteral("headerTitle"));
    subtitle_ = oneLine(Look::font(11), Look::secondary, QStringLiteral("headerSubtitle"));
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addWidget(subtitle_, 0, Qt::AlignVCenter);
    row->addStretch(1);

    auto* group = new QHBoxLayout;
    group->setSpacing(8);
    // One switch: where checks can be switched off at all, that one (backup
    // checks are then switched in the settings), else the backup checks.
    if (model_.canSleep()) {
        group->addWidget(new ChecksSwitchButton(model_, this));
    } else {
        checks_ = new BackupChecksButton(model_, this);
        group->addWidget(checks_);
    }
    sort_ = headerButton(QStringLiteral("sortDownloads"), QStringLiteral("arrow.down.circle"), QStringLiteral("Sort downloads"),
                         sortTip(), this);
    // The key may be taken or let go with nothing in the model changing: the
    // tip is made again as it comes up.
    sort_->installEventFilter(this);
    connect(sort_, &QToolButton::clicked, this, [this] { model_.openSort(); });
    group->addWidget(sort_);
    // Native text writes the keys as the platform does, for example "Ctrl+," on Windows and "⌘,"
    // on macOS.
    const QString settingsKeys = QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText);
    settings_ = headerButton(QStringLiteral("settings"), QStringLiteral("gearshape"), QStringLiteral("Settings"),
                             QStringLiteral("Settings (") + settingsKeys + QStringLiteral(")"), this);
    connect(settings_, &QToolButton::clicked, this, [this] {
        // With no hook set, the click does nothing.
        if (model_.hooks().windows.showSettings) model_.hooks().windows.showSettings();
    });
    group->addWidget(settings_);
    row->addLayout(group);

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (headerField(f)) apply();
    });
    connect(&model_.globalKeys(), &GlobalKeys::changed, this, [this] { sort_->setToolTip(Look::plainTip(sortTip())); });
    // Comes last because apply() uses the title, the subtitle and the buttons, which must all
    // exist by then.
    apply();
}

QString HeaderBar::sortTip() const {
    // The key is named only while it is held: "Sort downloads (Ctrl+Alt+B from anywhere)" on
    // Windows, otherwise just "Sort downloads".
    if (!model_.globalKeys().held(GlobalKeys::Key::sort)) return QStringLiteral("Sort downloads");
    const QString keys = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B).toString(QKeySequence::NativeText);
    return QStringLiteral("Sort downloads (") + keys + QStringLiteral(" from anywhere)");
}

bool HeaderBar::eventFilter(QObject* watched, QEvent* event) {
    // This runs before the button gets the event. The base filter returns false, so the button
    // then goes on to show the tip just set.
    if (watched == sort_ && event->type() == QEvent::ToolTip) sort_->setToolTip(Look::plainTip(sortTip()));
    return QWidget::eventFilter(watched, event);
}

void HeaderBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    for (QToolButton* b : {back_, forward_, sort_, settings_}) b->setIcon(Look::icon(b->property("symbol").toString()));
}

void HeaderBar::apply() {
    const bool asleep = model_.asleep();
    sort_->setToolTip(Look::plainTip(sortTip()));
    // Being asleep takes away the arrows and the sort button; the title and the switch beside it
    // are not touched by it.
    history_->setVisible(!asleep);
    sort_->setVisible(!asleep);
    settings_->setVisible(!Look::settingsInSidebar);
    back_->setEnabled(!model_.navigation().backStack().empty());
    forward_->setEnabled(!model_.navigation().forwardStack().empty());
    // When the selection leads to no record, the program's name is the title and the subtitle is
    // hidden.
    const std::optional<DriveRecord> d = model_.drive(model_.selection());
    const QString title = d ? DriveList::shownNameOpening(*d) : QStringLiteral("Veskar");
    // Set only when it differs, so changes in other fields don't make the label work out its text
    // again.
    if (title_->text() != title) title_->setText(title);
    title_->setAccessibleName(title);
    title_->setToolTip(Look::plainTip(title));
    const QString subtitle = d ? driveDescription(model_, *d) : QString();
    // Goes by the drive, not by the text: a drive set to Ignore has a description too, but an
    // empty one, and then no tip.
    subtitle_->setVisible(d.has_value());
    if (subtitle_->text() != subtitle) subtitle_->setText(subtitle);
    subtitle_->setToolTip(subtitle.isEmpty() ? QString() : Look::plainTip(subtitle));
    if (checks_) checks_->apply();
}
