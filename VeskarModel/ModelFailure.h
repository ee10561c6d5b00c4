#pragma once
#include <QLoggingCategory>
#include <QFuture>
#include <QString>
#include <exception>

// The app model's log ("veskar.model"): every failure the model passes over is
// written here once, with its kind.
Q_DECLARE_LOGGING_CATEGORY(modelLog)

// What kind of failure a caught error is, told by the class the engine threw,
// so a failure is logged by its kind and never compared by its sentence.
enum class FailureKind {
    catalog,      // the catalog could not be read or written
    storage,      // the program's own folders could not be made
    cardRead,     // a card, drive or file could not be read
    fingerprint,  // a file's fingerprint could not be taken
    scan,         // a drive's folders could not be listed, or the drive went
    copy,         // a verified copy failed
    check,        // a card or backup check could not be made
    json,         // a stored record could not be read
    refused,      // a project's folders were not made: the folder rules said no
    other,        // any other error
};

namespace ModelFailure {

FailureKind of(const std::exception_ptr& error);
// The kind of the error being handled. Call only inside a catch block.
FailureKind current();
QString text(FailureKind kind);

// Logs the error being handled as passed over, once: what was being done (a
// phrase such as "reading the drives"), its kind and its text. Call only inside
// a catch block.
void passedOver(const QString& doing);
// The same for an error caught earlier and carried here.
void passedOver(const std::exception_ptr& error, const QString& doing);

// Logs a failure the user is told of, once: what was being done, its kind and
// its text. The message itself is made by the caller (ModelCore::tellFailure).
void told(const std::exception_ptr& error, const QString& doing);

// Logs the error being handled as told (above) and gives the sentence the user
// is told that folders were not made in (MessageWords::notMade), for flows that
// show it in a field of their own. Call only inside a catch block.
QString toldNotMade(const QString& doing);

// The error's own text (a refusal's sentence, what() of any other error),
// unwrapped from a pool's wrapper; empty for an error that carries no text.
QString detail(const std::exception_ptr& error);

// The error itself, unwrapped from the wrapper a pool hands ours over in.
std::exception_ptr unwrapped(const std::exception_ptr& error);
// Whether the work ended at its stop (WorkContext::Stopped), which is no failure.
bool stopped(const std::exception_ptr& error);

// The error a finished task carries; none when it ended well (or was cancelled).
std::exception_ptr carried(const QFuture<void>& task);

}  // namespace ModelFailure
