// Quitting: the boards saved first, the question while a copy runs, and the
// wait for the copies to stop.
#include "VeskarApp/AppDelegate.h"
#include "Common/ProgramSettings.h"
#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarModel/Settings/SettingWrites.h"

#include "WendleModel/WendleWords.h"
#include "WendleUI/HomeView/HomeWords.h"

#include <QLoggingCategory>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
Q_LOGGING_CATEGORY(quittingLog, "veskar.shell")
}  // namespace

bool AppDelegate::boardsMayGo() {
    if (loseUnsavedBoards_) return true;
    planning().saveAndWait();
    const std::optional<QString> failure = planning().saveFailure();
    if (!failure) return true;
    if (unsavedAlert_) {
        unsavedAlert_->raise();
        unsavedAlert_->activateWindow();
        return false;
    }
    QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
    auto* box = new QMessageBox(QMessageBox::Warning, wendle::HomeWords::alertTitle(),
                                wendle::WendleWords::couldNotSave(*failure), QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("unsavedBoardsAlert"));
    TwoAreas::ofNeitherArea(*box);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(wendle::WendleWords::unsavedWhenQuitting());
    QPushButton* keep = box->addButton(wendle::WendleWords::keepTrying(), QMessageBox::RejectRole);
    QPushButton* lose = box->addButton(wendle::WendleWords::quitAndLoseChanges(), QMessageBox::DestructiveRole);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, lose](QAbstractButton* chosen) {
        // Asked past the copies' time limit: losing the changes ends the
        // process at once, as the limit would have; keeping on trying keeps it.
        const bool pastLimit = std::exchange(askedPastLimit_, false);
        if (chosen != lose) {
            copiesWaited_ = 0;  // the quit is off: a later one has its whole limit
            planning().saveNow();  // and the next change tries again
            return;
        }
        loseUnsavedBoards_ = true;
        if (pastLimit) endPastLimit();
        else QTimer::singleShot(0, this, [this] { requestQuit(true); });
    });
    connect(box, &QDialog::finished, this, [this] { askedPastLimit_ = false; });  // closed by a quit unasked
    unsavedAlert_ = box;
    box->open();
    box->raise();
    box->activateWindow();
    return false;
}

void AppDelegate::requestQuit(bool ask) {
    if (stopStarted_) {  // already stopping; SIGTERM meanwhile leaves no one to ask
        if (!ask) stopAsked_ = false;
        return;
    }
    // SIGTERM while the boards are asked about past the copies' time limit:
    // the limit has passed once, so no second stop and wait; the question
    // closes unanswered and the process ends, the boards not saved logged.
    if (!ask && askedPastLimit_) {
        if (unsavedAlert_) unsavedAlert_->close();
        askedPastLimit_ = false;
        endPastLimit();
        return;
    }
    if (ask && !boardsMayGo()) return;
    if (unsavedAlert_) unsavedAlert_->close();  // a quit that asks no one answers it
    if (!model_->copyRunning()) {
        endPlanning();
        emit quitNow();
        return;
    }
    if (!ask) {
        stopCopiesAndQuit(false);
        return;
    }
    if (quitAlert_) {
        quitAlert_->raise();
        quitAlert_->activateWindow();
        return;
    }
    QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Veskar"), quitMessage, QMessageBox::NoButton,
                                parent);
    box->setObjectName(QStringLiteral("quitAlert"));
    TwoAreas::ofNeitherArea(*box);
    box->setInformativeText(quitInformative);
    QPushButton* keep = box->addButton(keepCopying, QMessageBox::RejectRole);
    QPushButton* stop = box->addButton(stopAndQuit, QMessageBox::DestructiveRole);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, stop](QAbstractButton* chosen) {
        if (chosen == stop) stopCopiesAndQuit(true);
    });
    // Answered otherwise, or closed, the quit is off: losing the boards'
    // unsaved changes was agreed for it alone, and a later quit asks again.
    connect(box, &QDialog::finished, this, [this] {
        if (!stopStarted_) loseUnsavedBoards_ = false;
    });
    quitAlert_ = box;
    // Not exec(): the copies' progress and stop handling go on while it shows.
    box->open();
    box->raise();
    box->activateWindow();
}

void AppDelegate::stopCopiesAndQuit(bool asked) {
    // The boards are written at once; the planning area stays in use while
    // the copies stop, so its clean-up waits for the end.
    planning().saveAndWait();
    model_->stopAllCopies();
    stopStarted_ = model_->now();
    stopAsked_ = asked;
    // SIGTERM while the question is open answers it; closed once the stop has
    // started, the question's end keeps the quit going.
    if (quitAlert_) quitAlert_->close();
    stopping_.start();
    quitPoll_ = new QTimer(this);
    quitPoll_->setInterval(options_.quitPollMs);
    connect(quitPoll_, &QTimer::timeout, this, &AppDelegate::quitTick);
    quitPoll_->start();
}

void AppDelegate::quitTick() {
    ++quitLooks_;
    // Past the limit by the model's clock or by the monotonic one: a clock set
    // back while the copies stop does not keep the process alive.
    const double waited = std::max(model_->now().unixSeconds() - stopStarted_->unixSeconds(),
                                   double(stopping_.elapsed()) / 1000.0);
    if (!model_->copyRunning()) {
        quitPoll_->stop();
        copiesWaited_ = waited;
        // Boards changed while the copies stopped and that cannot be written:
        // the user who asked to quit is asked about them as at the quit. The
        // copies have stopped, so a quit from here on starts afresh.
        if (stopAsked_) {
            stopStarted_.reset();
            stopAsked_ = false;
            if (!boardsMayGo()) return;
        }
        endPlanning();  // boards changed while the copies stopped
        emit quitNow();
        return;
    }
    // A copy that started since the stop (its plan landing only now, or one
    // started from a window meanwhile) stops too: left to run, the time limit
    // would cut it off.
    model_->stopAllCopies();
    if (waited > options_.quitLimitSeconds) {
        quitPoll_->stop();
        // Boards that cannot be written are asked about first, as at the
        // quit, however long the copy keeps running: a board is never lost
        // unasked. A quit from here on starts afresh.
        if (stopAsked_) {
            stopStarted_.reset();
            stopAsked_ = false;
            if (!boardsMayGo()) {
                qCWarning(quittingLog) << "a copy did not stop in time; the boards' last changes could not be saved"
                                       << "and the user is asked before the program ends:"
                                       << planning().saveFailure().value_or(QString());
                askedPastLimit_ = true;
                return;
            }
        }
        endPastLimit();
    }
}

void AppDelegate::endPastLimit() {
    // A copy that does not stop: the process ends now. Threads joined on
    // the way out would keep it alive, so nothing is joined; a cut catalog
    // transaction is rolled back from its journal at the next start.
    if (!planningEnded_) endPlanning();
    // The settings are written by their own writer only: waited for, not
    // written again here.
    if (window_) ProgramSettings::setValue(geometryKey(), window_->saveGeometry());
    ProgramSettings::flush();
    if (options_.endingSettingWrites) options_.endingSettingWrites();
    // The catalog settings asked to be kept (the backup queue among them)
    // are waited for a moment: a write stuck behind the copy that does not
    // stop does not hold the process.
    if (!model_->settingWrites().waitForDone(options_.settingWritesLimitMs))
        qCWarning(quittingLog) << "ending with catalog settings not yet written";
    options_.endNow();
}

void AppDelegate::endModelWork() {
    // Backups, card checks and settling, drive reads and fingerprinting do
    // not hold the quit back, yet one held in a read of a drive that stopped
    // answering would keep the model's end waiting for ever: they are given
    // what the copies left of the quit's time limit, the one limit of the
    // whole quit, and then left unjoined. What they had not finished and
    // catalogued does not count at the next start.
    const double left = std::max(0.0, options_.quitLimitSeconds - copiesWaited_);
    if (model_->endWithin(static_cast<int>(left * 1000))) return;
    qCWarning(quittingLog) << "the model's work did not stop in time; the program ends without waiting for it";
    endPastLimit();
}

void AppDelegate::endPlanning() {
    planningEnded_ = true;
    planning().appWillTerminate();
    // Only where no one could be asked (SIGTERM, the session's end), or the
    // user chose to lose them.
    if (const std::optional<QString> failure = planning().saveFailure())
        qCWarning(quittingLog) << (loseUnsavedBoards_ ? "ending as asked with the boards' last changes not saved:"
                                                      : "ending with the boards' last changes not saved:")
                               << *failure;
}
