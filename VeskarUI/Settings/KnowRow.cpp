/*
 * Shows one drive's fingerprinting state and passes its button presses on to
 * model_.gettingToKnow(). The constructor builds the widgets once and refresh() fills in text and
 * visibility from the model, so each later change needs another refresh() call; the click handlers
 * here do not make one. The model is held by reference and must outlive the row, while the drive
 * record is a copy taken at construction.
 */
#include "VeskarUI/Settings/KnowRow.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/KnownDrive.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Settings/SettingsTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Whether the user paused getting to know the drive (kept with the drive, plugged in or not).
bool knowPaused(const AppModel& model, const DriveRecord& drive) {
    const KnownDrive* known = model.known(drive.uuid);
    return known && known->knowPaused;
}
// Whether a run of getting to know the plugged-in drive is under way.
bool knowRowRuns(const AppModel& model, const DriveRecord& drive) {
    // The lookup gives null for a drive that is not plugged in, so its Pause button stays hidden.
    const DriveSession* plugged = model.plugged(drive.uuid);
    return plugged && plugged->knowJob();
}
}  // namespace

KnowRow::KnowRow(AppModel& model, const DriveRecord& drive, QWidget* parent)
    : QWidget(parent), model_(model), drive_(drive) {
    setObjectName(QStringLiteral("knowRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    status_ = plainLabel(QString(), Look::font(12), Look::secondary, this);
    status_->setObjectName(QStringLiteral("knowStatus"));
    status_->setWordWrap(true);
    row->addWidget(status_, 1);
    row->addSpacing(8);
    pause_ = new QPushButton(this);
    pause_->setObjectName(QStringLiteral("knowPause"));
    // Whether it pauses or resumes is read when it is pressed.
    connect(pause_, &QPushButton::clicked, this, [this] {
        // The button's text can lag behind the model until the next refresh(), so the choice is
        // made from the model.
        if (knowPaused(model_, drive_))
            model_.gettingToKnow().resume(drive_);
        else
            model_.gettingToKnow().pause(drive_);
    });
    row->addWidget(pause_);
    whole_ = new QPushButton(QStringLiteral("Get to know the whole drive"), this);
    whole_->setObjectName(QStringLiteral("knowWhole"));
    whole_->setToolTip(Look::plainTip(SettingsTexts::knowWholeHelp(drive)));
    connect(whole_, &QPushButton::clicked, this, [this] { model_.gettingToKnow().knowWholeDrive(drive_); });
    row->addWidget(whole_);
    refresh();
}

void KnowRow::refresh() {
    status_->setText(model_.gettingToKnow().state(drive_));
    pause_->setText(knowPaused(model_, drive_) ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    pause_->setVisible(knowRowRuns(model_, drive_));
    whole_->setVisible(!model_.gettingToKnow().knowsWholeDrive(drive_.uuid));
}

QString KnowRow::status() const { return status_->text(); }
// isHidden() tells whether the button was hidden itself, so the answer holds even while the page
// around it is not on screen, where isVisible() would be false.
QPushButton* KnowRow::pauseButton() const { return pause_->isHidden() ? nullptr : pause_; }
QPushButton* KnowRow::wholeButton() const { return whole_->isHidden() ? nullptr : whole_; }
