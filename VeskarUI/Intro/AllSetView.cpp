/*
 * Builds the page that closes the intro: a badge, where the app can be found, the chosen drive
 * with its folder layout, a hint about backup drives and the button that leads on. Nearly
 * everything is decided once, in the constructor, from the drive passed in and the model's state
 * at that moment. The folder layout is the exception: it is shown from what the model holds, asked
 * for again, and redrawn when the model reports new sheet facts. The forward button either opens
 * the intro's extra pages or runs the caller's callback.
 */
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Setup/IntroFlow.h"

#include "Common/PlatformWords.h"
#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroTexts.h"
#include "VeskarUI/Intro/StepDots.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Panel.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/MenuBar/MenuBarSnippet.h"
#include "VeskarUI/MenuBar/SystemTrayItem.h"
#include "VeskarUI/Orb/OrbRenderer.h"
#include "VeskarUI/Orb/OrbWidget.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The question is wrapped in a function so that it is asked when a page is built and not while
// statics are set up, before the application object exists. A replacement has to be set before the
// page is constructed, since the constructor is where both functions are called.
std::function<bool()> AllSetView::orbAvailable = [] { return OrbRenderer::available(); };
std::function<bool()> AllSetView::trayAvailable = [] { return SystemTrayItem::trayAvailable(); };

namespace {

constexpr int titleLines = 2;
constexpr int layoutLines = 3;

// A panel row: two lines on the left, something on the right.
QHBoxLayout* panelRow(QLabel* title, QLabel* line, QWidget* trailing) {
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(title);
    texts->addWidget(line);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addLayout(texts, 1);
    // Without a trailing widget the extra gap is left out too, and the texts take the full width.
    if (trailing) {
        row->addSpacing(8);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return row;
}

}  // namespace

// `drive` is read during construction and no reference to it is kept, but `model` is captured by
// reference in the handlers below and must outlive the page.
AllSetView::AllSetView(AppModel& model, const std::optional<DriveRecord>& drive, std::function<void()> done,
                       QWidget* parent)
    : IntroPage(parent) {
    setObjectName(QStringLiteral("allSetView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Both branches set badge_, so badge() has a widget to return whether or not the orb can be
    // drawn.
    if (orbAvailable()) {
        badge_ = new OrbWidget(OrbMood::safe, 56, 7, this);
        badge_->setObjectName(QStringLiteral("orb"));
        column->addWidget(badge_, 0, Qt::AlignLeft);
    } else {
        auto* check = new QLabel(this);
        check->setPixmap(Look::tinted(QStringLiteral("checkmark.circle.fill"), Look::statusGreen(), 34, devicePixelRatioF()));
        check->setObjectName(QStringLiteral("check"));
        badge_ = check;
        column->addWidget(check, 0, Qt::AlignLeft);
    }
    heading_ = new SetupHeading(QStringLiteral("You're all set"),
                                IntroTexts::allSetSubtitle(drive ? std::optional(DriveList::shownName(*drive)) : std::nullopt), this);
    column->addWidget(heading_);

    auto* tray = new Panel(this);
    tray->setObjectName(QStringLiteral("trayPanel"));
    // Asked once and kept, so the title, the line and the snippet in this panel agree with each
    // other.
    const bool hasTray = trayAvailable();
    QLabel* trayTitle = inkLabel(hasTray ? QStringLiteral("Veskar lives in your ") + PlatformWords::systemTray
                                         : QStringLiteral("Veskar opens by itself"),
                                 Look::font(13.5, QFont::DemiBold), 1.0, tray);
    QLabel* trayLine = inkLabel(hasTray ? QStringLiteral("Click its icon any time. It opens by itself when a card goes in.")
                                        : QStringLiteral("There's no ") + PlatformWords::systemTray +
                                              QStringLiteral(" here, so Veskar opens its window when a card goes in."),
                                Look::font(12), Look::secondary, tray);
    // With no tray the row gets a null trailing widget, which panelRow() accepts.
    tray->rows()->addLayout(panelRow(trayTitle, trayLine, hasTray ? new MenuBarSnippet(MenuBarState::plain(), tray) : nullptr));
    tray_ = tray;
    column->addWidget(tray);

    // Without a drive this panel isn't made, and drivePanel(), layoutWords() and change() return
    // null. Callers have to check.
    if (drive) {
        auto* panel = new Panel(this);
        panel->setObjectName(QStringLiteral("drivePanel"));
        // A drive or folder name with nowhere to break it wraps anywhere, and
        // a line longer than its room ends in "…" with the whole as its tip.
        LineLimitedLabel* title = limitedLabel(titleLines, Look::font(13.5, QFont::DemiBold), 1.0, panel);
        title->setText(QStringLiteral("New projects on ") + DriveList::shownName(*drive));
        // Starts out empty and stays so until the model knows a layout for this drive. If a later
        // look finds none, the words already shown are kept.
        layout_ = limitedLabel(layoutLines, Look::font(12.5), Look::secondary, panel);
        layout_->setObjectName(QStringLiteral("layoutWords"));
        // The layout as the model read it off the GUI thread, read again now.
        const auto showLayout = [this, &model, uuid = drive->uuid] {
            if (const std::optional<FolderTemplate> t = model.sheetFacts().driveLayout(uuid))
                layout_->setText(WizardTexts::summaryThisYear(*t, WizardTexts::yearOf(model.now())));
        };
        // What the model already holds goes up first, so the line needn't wait for the new read
        // when a layout is known.
        showLayout();
        model.sheetFacts().readSheetFacts(drive->uuid);
        // Other fields are passed over. With `this` as the context Qt drops the connection when
        // the page is destroyed, so the lambda can't reach a deleted label.
        connect(&model, &AppModel::changed, this, [showLayout](AppModel::Field f) {
            if (f == AppModel::Field::sheetFacts) showLayout();
        });
        change_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Change\u2026"), panel);
        change_->setObjectName(QStringLiteral("change"));
        connect(change_, &QAbstractButton::clicked, this, [&model] { model.introFlow().allSetChangeFolders(); });
        panel->rows()->addLayout(panelRow(title, layout_, change_));
        drivePanel_ = panel;
        column->addWidget(panel);
    }
    // Checked once: a backup drive added while the page is open doesn't take the hint away. When
    // there is one already, backupHint() returns null.
    if (!model.driveList().hasBackupDrives()) {
        backupHint_ = inkLabel(QStringLiteral("Got a backup drive too? Plug it in any time and choose Backup drive when "
                                              "Veskar asks. Veskar shows which projects are on it, only ever adds "
                                              "checked copies to it and never changes or removes what is there."),
                               Look::font(12), Look::secondary, this);
        backupHint_->setObjectName(QStringLiteral("backupHint"));
        column->addWidget(backupHint_);
    }
    column->addWidget(inkLabel(QStringLiteral("Everything here can be changed later in Settings."), Look::font(12),
                               Look::secondary, this));
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Extra pages decide what leads on. If there are some, the dots count them, "Continue" opens
    // them and `done` is dropped uncalled with the constructor's arguments. If there are none,
    // "Done" takes over the callback.
    if (!model.introFlow().introLastPages().empty()) {
        buttons->addWidget(new StepDots(3, StepDots::totalFor(model.introFlow().introLastPages().size()), this));
        buttons->addStretch(1);
        forward_ = introButton(true, QStringLiteral("Continue"), 132, true, [&model] { model.introFlow().introShowLastPage(); }, this);
        forward_->setObjectName(QStringLiteral("continue"));
    } else {
        buttons->addStretch(1);
        forward_ = introButton(true, QStringLiteral("Done"), 132, true, std::move(done), this);
        forward_->setObjectName(QStringLiteral("done"));
    }
    buttons->addWidget(forward_);
    column->addLayout(buttons);
}
