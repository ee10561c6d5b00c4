#pragma once
#include "Common/Tasks.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

// The program's updater: it reads the update feed, downloads an update, checks
// it, installs it and starts the program again. None is built: Linux has no
// update framework for a program like this one and this project publishes no
// feed or signing key, so the program runs without one ("Check for Updates…"
// stays disabled). An updater added later must verify each download's
// signature with the public key before it unpacks anything, and must give up
// on an update whose signature does not check.
class Updater {
public:
    virtual ~Updater() = default;
    virtual void checkNow() = 0;
    // Whether it downloads and installs updates by itself.
    virtual bool automatic() const = 0;
    virtual void setAutomatic(bool on) = 0;
};

// The program's answers to the updater: the feed, whether a relaunch waits for
// a copy to end, and when a ready update installs (at a quiet moment).
class UpdaterDelegate : public QObject {
    Q_OBJECT
public:
    // Tunable by tests; the program's own values.
    static inline int relaunchPollMs = 1000;
    static inline int quietPollMs = 60000;

    explicit UpdaterDelegate(QObject* parent = nullptr) : QObject(parent) {}

    std::function<bool()> isCopying = [] { return false; };
    // Whether now is a quiet moment, answered on this thread (maybe later).
    std::function<void(std::function<void(bool)> answer)> isQuietMoment = [](std::function<void(bool)> answer) {
        answer(false);
    };
    // Before a quiet install: the install waits for the task it gives.
    std::function<Tasks::Task()> beforeQuietInstall = [] { return Tasks::done(); };
    // After a quiet install that failed (the program goes on running).
    std::function<void()> quietInstallFailed = [] {};
    std::optional<QString> feed;

    // The updater is about to start the program again: false lets it; true
    // means a copy runs, and `relaunch` runs about a second after it ends.
    bool postponeRelaunch(std::function<void()> relaunch);
    // An update is ready: it installs at the first quiet moment, looked for
    // every minute (a newer notice replaces the wait). In builds with tests,
    // VeskarTestMode and VeskarTestInstallAtOnce together install at once.
    // `install` says whether the update went in; false: it failed.
    void installOnQuit(std::function<bool()> install);
    // The wait for a quiet moment, while there is one.
    bool waitingForQuiet() const { return waiting_ != nullptr; }

private:
    QPointer<QTimer> waiting_;
    int waitGeneration_ = 0;  // counts the waits; an install goes in only for the newest
};

// The updater (when the program has a feed and a key and a way to make one)
// and its delegate.
struct Updates {
    // Empty here: no feed and no key are published (see Updater).
    static inline const QString compiledFeed;
    static inline const QString compiledKey;
    using MakeUpdater = std::function<std::unique_ptr<Updater>(const QString& feed, const QString& key,
                                                                UpdaterDelegate& delegate)>;

    // A controller only when both values are non-empty and `make` gives one.
    explicit Updates(const QString& feed = compiledFeed, const QString& key = compiledKey, const MakeUpdater& make = {});

    UpdaterDelegate delegate;
    std::unique_ptr<Updater> controller;

    // The program's version text, "?" when it has none.
    static QString bundleShortVersion();
};
