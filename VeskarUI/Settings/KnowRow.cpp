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
    const DriveSession* plugged = model.plugged(drive.uuid);
    return plugged && plugged->knowJob();
}
}  // namespace

QString KnowRow::shownState(AppModel& model, const DriveRecord& drive) {
    return model.gettingToKnow().state(drive) + QLatin1Char('|') + QString::number(knowRowRuns(model, drive)) +
           QString::number(knowPaused(model, drive)) +
           QString::number(model.gettingToKnow().knowsWholeDrive(drive.uuid));
}

KnowRow::KnowRow(AppModel& model, const DriveRecord& drive, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("knowRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    status_ = plainLabel(model.gettingToKnow().state(drive), Look::font(12), Look::secondary, this);
    status_->setObjectName(QStringLiteral("knowStatus"));
    status_->setWordWrap(true);
    row->addWidget(status_, 1);
    row->addSpacing(8);
    if (knowRowRuns(model, drive)) {
        const bool paused = knowPaused(model, drive);
        pause_ = new QPushButton(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"), this);
        pause_->setObjectName(QStringLiteral("knowPause"));
        connect(pause_, &QPushButton::clicked, this, [&model, drive, paused] {
            if (paused)
                model.gettingToKnow().resume(drive);
            else
                model.gettingToKnow().pause(drive);
        });
        row->addWidget(pause_);
    }
    if (!model.gettingToKnow().knowsWholeDrive(drive.uuid)) {
        whole_ = new QPushButton(QStringLiteral("Get to know the whole drive"), this);
        whole_->setObjectName(QStringLiteral("knowWhole"));
        whole_->setToolTip(Look::plainTip(SettingsTexts::knowWholeHelp(drive)));
        connect(whole_, &QPushButton::clicked, this, [&model, drive] { model.gettingToKnow().knowWholeDrive(drive); });
        row->addWidget(whole_);
    }
}

QString KnowRow::status() const { return status_->text(); }
