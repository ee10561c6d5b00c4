#include "WendleModel/Handoff/BoardHandoff.h"

#include "Common/Log.h"
#include "Common/Tasks.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/WendleLog.h"
#include "WendleSync/HandoffKey.h"

#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

// The key both of the user's computers hold. The keyring answers over the
// session bus and the key file is on disk, so every look and change runs on
// a worker; the key itself goes only to the keyring, the file and the one
// dialog that shows it.
namespace wendle {

namespace {

BoardHandoff::KeyState keptState() {
    const HandoffKey::Kept found = HandoffKey::look();
    if (found.key) return BoardHandoff::KeyState::kept;
    return found.unreadable ? BoardHandoff::KeyState::unreadable : BoardHandoff::KeyState::none;
}

}  // namespace

void BoardHandoff::setKeyState(KeyState state) {
    keyState_ = state;
    emit changed(Field::keyState);
}

template <class T>
QFuture<T> BoardHandoff::keyWork(std::function<KeyDone<T>()> work, QString failure, T whenFailed) {
    // A failure of the work (no random bytes, no memory) lands as a failed
    // action: it never leaves the landing step below.
    const QFuture<KeyDone<T>> running =
        QtConcurrent::run(&workPool(), [work = std::move(work), whenFailed]() -> KeyDone<T> {
            try {
                return work();
            } catch (...) {
                Log::passedOver(lcModel(), QStringLiteral("working on the key both computers share"));
            }
            KeyState state = KeyState::unknown;
            try {
                state = keptState();
            } catch (...) {
                Log::passedOver(lcModel(), QStringLiteral("looking for the key both computers share"));
            }
            return KeyDone<T>{whenFailed, state, true};
        });
    // The promise lives in the landing step: once the feature is gone it goes
    // unfulfilled and its future ends cancelled.
    auto landed = std::make_shared<QPromise<T>>();
    landed->start();
    QFuture<T> out = landed->future();
    Tasks::whenFinished<KeyDone<T>>(this, running,
                                    [this, landed, failure = std::move(failure)](const QFuture<KeyDone<T>>& done) {
                                        const KeyDone<T> d = done.result();
                                        setKeyState(d.state);
                                        if (d.failed && !failure.isEmpty()) host_.setProblem(failure);
                                        landed->addResult(d.result);
                                        landed->finish();
                                    });
    return out;
}

void BoardHandoff::lookAtKey() {
    keyWork<bool>([] { return KeyDone<bool>{true, keptState()}; }, QString(), false);
}

QFuture<std::optional<QString>> BoardHandoff::makeKey() {
    return keyWork<std::optional<QString>>(
        []() -> KeyDone<std::optional<QString>> {
            const QString key = HandoffKey::make();
            if (HandoffKey::keep(key)) return {key, KeyState::kept};
            return {std::nullopt, keptState(), true};
        },
        HandoffWords::keyNotKept(), std::nullopt);
}

QFuture<BoardHandoff::KeyUse> BoardHandoff::useKey(const QString& pasted, std::shared_ptr<const StopFlag> withdrawn) {
    const std::optional<QString> key = HandoffKey::fromPasted(pasted);
    if (!key) return QtFuture::makeReadyFuture(KeyUse::notAKey);
    return keyWork<KeyUse>(
        [key = *key, withdrawn = std::move(withdrawn)]() -> KeyDone<KeyUse> {
            if (withdrawn && withdrawn->stopped()) return {KeyUse::withdrawn, keptState()};
            if (HandoffKey::keep(key)) return {KeyUse::used, KeyState::kept};
            return {KeyUse::notKept, keptState(), true};
        },
        HandoffWords::keyNotKept(), KeyUse::notKept);
}

QFuture<bool> BoardHandoff::forgetKey() {
    return keyWork<bool>(
        []() -> KeyDone<bool> {
            if (HandoffKey::forget()) return {true, KeyState::none};
            return {false, keptState(), true};
        },
        HandoffWords::keyNotForgotten(), false);
}

}  // namespace wendle
