#include "VeskarApp/Updates.h"

#include "Platform/PropertyList.h"

#include <QCoreApplication>
#include <memory>

bool UpdaterDelegate::postponeRelaunch(std::function<void()> relaunch) {
    if (!isCopying()) return false;
    auto* timer = new QTimer(this);
    timer->setInterval(relaunchPollMs);
    connect(timer, &QTimer::timeout, this, [this, timer, relaunch = std::move(relaunch)] {
        if (isCopying()) return;
        timer->stop();
        timer->deleteLater();
        relaunch();
    });
    timer->start();
    return true;
}

void UpdaterDelegate::installOnQuit(std::function<bool()> install) {
#ifdef VESKAR_TESTS_BUILT
    // Test switches: only builds with tests honour them, so no environment can
    // make a shipped program install past a running copy.
    using namespace Platform::PropertyList;
    if (boolean(QStringLiteral("VeskarTestMode")).value_or(false) &&
        boolean(QStringLiteral("VeskarTestInstallAtOnce")).value_or(false)) {
        install();
        return;
    }
#endif
    if (waiting_) {
        waiting_->stop();
        waiting_->deleteLater();
    }
    auto* timer = new QTimer(this);
    waiting_ = timer;
    // A newer notice also drops an install of this one still waiting for its mark.
    const int generation = ++waitGeneration_;
    timer->setInterval(quietPollMs);
    // One question at a time; the answer for a wait a newer notice replaced is dropped.
    const auto asking = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, this, [this, timer, asking, generation, install = std::move(install)] {
        if (*asking) return;
        *asking = true;
        isQuietMoment([this, timer = QPointer<QTimer>(timer), asking, generation, install](bool quiet) {
            *asking = false;
            if (!quiet || !timer || !timer->isActive()) return;
            timer->stop();
            timer->deleteLater();
            // The install waits for what must be on disk before it, and what a
            // failed install leaves is taken back.
            Tasks::afterDone(this, beforeQuietInstall(), [this, generation, install] {
                if (generation != waitGeneration_) return;
                // Work may have begun while the mark was written (a copy, a
                // backup): the moment is looked at again; no longer quiet, the
                // mark goes and the wait starts over.
                isQuietMoment([self = QPointer<UpdaterDelegate>(this), generation, install](bool quiet) {
                    if (!self || generation != self->waitGeneration_) return;
                    if (!quiet) {
                        self->quietInstallFailed();
                        self->installOnQuit(install);
                        return;
                    }
                    if (!install()) self->quietInstallFailed();
                });
            });
        });
    });
    timer->start();
}

Updates::Updates(const QString& feed, const QString& key, const MakeUpdater& make) {
    if (feed.isEmpty() || key.isEmpty() || !make) return;
    delegate.feed = feed;
    controller = make(feed, key, delegate);
}

QString Updates::bundleShortVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("?") : version;
}
