/*
 * Builds the intro page for notifications, opening at login and sorting downloads, and keeps it in
 * step with the model. The constructor lays out the rows and ends with one call of refresh(), so
 * the notification widgets start out matching the model. From then on clicks write to the model
 * and the widgets are set again from what it reports. refresh() handles the notification answer
 * and the settings, while a change of the global keys reaches showSortLine() through a signal of
 * its own.
 */
#include "VeskarUI/Intro/AccessStep.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/IntroExtras.h"

#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroTexts.h"
#include "VeskarUI/Intro/IntroTile.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/Kit/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A green check and a word: "Allowed", "On".
QWidget* greenWord(const QString& word, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* mark = new QLabel(box);
    mark->setPixmap(Look::tinted(QStringLiteral("checkmark.circle.fill"), Look::statusGreen(), 12, box->devicePixelRatioF()));
    row->addWidget(mark);
    QLabel* text = plainLabel(word, Look::font(12, QFont::Medium), 1.0, box);
    // The palette is copied, changed and set back, so the green replaces the ink plainLabel()
    // chose on this label alone.
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, Look::statusGreen());
    text->setPalette(pal);
    row->addWidget(text);
    // The name sits on the box, so a screen reader finds the mark and the word as one item.
    box->setAccessibleName(word);
    return box;
}

// A row of the panel: title and explanation on the left, the control on the right.
// `said`, when given, gets the explanation's label.
QHBoxLayout* accessRow(const QString& title, const QString& explanation, QWidget* control, QWidget* parent,
                       QLabel** said = nullptr) {
    // The layout returned has no owner yet: the caller adds it to the column of `parent`, which
    // the two labels already belong to.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(inkLabel(title, Look::font(13.5, QFont::Medium), 1.0, parent));
    QLabel* line = inkLabel(explanation, Look::font(12), Look::secondary, parent);
    texts->addWidget(line);
    if (said) *said = line;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(10);
    row->addLayout(texts, 1);
    row->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

AccessStep::AccessStep(AppModel& model, QWidget* parent) : IntroPage(parent), model_(model) {
    setObjectName(QStringLiteral("accessStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new SetupHeading(QStringLiteral("Stay in the loop"),
                                       QStringLiteral("So Veskar can tell you the moment a card goes in, even with its window closed."),
                                       this));

    auto* panel = new IntroTile(QMargins(14, 0, 14, 0), 0, this);
    // The green word and the button share one holder, so the row keeps a single control while
    // refresh() shows one of the two and hides the other.
    auto* control = new QWidget(panel);
    auto* controlRow = new QHBoxLayout(control);
    controlRow->setContentsMargins(0, 0, 0, 0);
    allowed_ = greenWord(QStringLiteral("Allowed"), control);
    allowed_->setObjectName(QStringLiteral("allowed"));
    allow_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Allow"), control);
    allow_->setObjectName(QStringLiteral("allow"));
    // The click changes nothing on the page itself. The row turns to "Allowed" when refresh() is
    // told of notificationsOK and the model's answer is true.
    connect(allow_, &QAbstractButton::clicked, this, [this] { model_.introFlow().allowNotifications(); });
    controlRow->addWidget(allowed_);
    controlRow->addWidget(allow_);
    panel->column()->addLayout(accessRow(QStringLiteral("Notifications"),
                                         QStringLiteral("\u201CDon't format yet\u201D and \u201CBacked\u201D alerts"), control, panel));
    panel->column()->addWidget(divider(panel, 0.12 * 0.6));
    // This word is fixed: no model value is read for it, and refresh() leaves it alone.
    QWidget* on = greenWord(QStringLiteral("On"), panel);
    on->setObjectName(QStringLiteral("openAtLogin"));
    panel->column()->addLayout(
        accessRow(QStringLiteral("Open at login"), QStringLiteral("So it's ready when a card goes in"), on, panel));
    panel->column()->addWidget(divider(panel, 0.12 * 0.6));
    sort_ = new ToggleSwitch(QStringLiteral("Sort downloads"), panel);
    sort_->setObjectName(QStringLiteral("sortDownloads"));
    // Set before the connection below is made, so showing the stored value doesn't write it back
    // to the settings.
    sort_->setChecked(model_.sortSettings().popsUp());
    connect(sort_, &QAbstractButton::toggled, this, [this](bool wanted) {
        model_.sortSettings().setPopsUp(wanted);
        // The switch shows what the catalog holds, whatever the write did.
        const QSignalBlocker quiet(sort_);
        sort_->setChecked(model_.sortSettings().popsUp());
    });
    // The explanation starts empty, and accessRow() stores its label in sortLine_. This has to
    // come before showSortLine(), which uses that pointer unchecked.
    panel->column()->addLayout(accessRow(QStringLiteral("Sort downloads"), QString(), sort_, panel, &sortLine_));
    sortLine_->setObjectName(QStringLiteral("sortLine"));
    connect(&model_.globalKeys(), &GlobalKeys::changed, this, &AccessStep::showSortLine);
    showSortLine();
    column->addWidget(panel);
    noServer_ = inkLabel(IntroTexts::noNotificationServer, Look::font(12), Look::secondary, this);
    noServer_->setObjectName(QStringLiteral("noNotificationServer"));
    noServer_->setWordWrap(true);
    column->addWidget(noServer_);

    auto* lockRow = new QHBoxLayout;
    lockRow->setSpacing(6);
    auto* lockMark = new SymbolLabel(QStringLiteral("lock"),
                                     [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 13, this);
    lockRow->addWidget(lockMark, 0, Qt::AlignTop);
    lock_ = inkLabel(IntroTexts::lockLine(IntroExtras::online.has_value()), Look::font(12.5),
                     Look::secondary, this);
    lock_->setObjectName(QStringLiteral("lockLine"));
    lockRow->addWidget(lock_, 1);
    column->addLayout(lockRow);
    column->addStretch(1);
    buttons_ = new IntroButtons(model, 2, QStringLiteral("Continue"), this);
    column->addWidget(buttons_);
    // Both the green word and the button have been added by now; this first call picks the one to
    // show, without waiting for the model to change.
    refresh(AppModel::Field::notificationsOK);
}

void AccessStep::showSortLine() {
    // The wording depends on whether the sort key is held at the moment, so it is worked out again
    // at each change of the global keys.
    sortLine_->setText(IntroTexts::sortExplanation(model_.globalKeys().held(GlobalKeys::Key::sort)));
}

void AccessStep::refresh(AppModel::Field field) {
    if (field == AppModel::Field::settings) {
        // The offer switched in another window (the settings) shows here too.
        const QSignalBlocker quiet(sort_);
        // With its signals blocked the switch doesn't emit toggled, so a value that came from the
        // settings isn't written to them a second time.
        sort_->setChecked(model_.sortSettings().popsUp());
        return;
    }
    if (field != AppModel::Field::notificationsOK) return;
    // The answer has three states: true shows "Allowed"; false shows the button and the line about
    // the notification server; no answer yet shows the button without that line.
    const bool yes = model_.introFlow().notificationsOK() == std::optional(true);
    allowed_->setVisible(yes);
    allow_->setVisible(!yes);
    noServer_->setVisible(model_.introFlow().notificationsOK() == std::optional(false));
}
