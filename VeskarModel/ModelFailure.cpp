/*
 * Sorts and describes caught errors by rethrowing them: an exception pointer shows nothing of its
 * class until it is thrown again. Functions that inspect an error unwrap it first, then rethrow it
 * into their own handlers, so nothing escapes to the caller. The logging calls differ in their
 * opening words and meet in one helper, which adds the kind and the text. No state is kept between
 * calls.
 */
#include "VeskarModel/ModelFailure.h"

#include "VeskarModel/MessageWords.h"

#include "Common/EnumText.h"
#include "Common/JsonKit.h"
#include "Common/Log.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Folders/ShootError.h"

#include "Common/Tasks.h"

Q_LOGGING_CATEGORY(modelLog, "veskar.model")

namespace ModelFailure {

// A pool hands an error of ours over wrapped, since Qt carries only its own
// exceptions between threads: the error itself is what counts.
std::exception_ptr unwrapped(const std::exception_ptr& error) { return Tasks::unwrapped(error); }

// Null is answered first because std::rethrow_exception must not be given a null pointer.
bool stopped(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(unwrapped(error));
    } catch (const WorkContext::Stopped&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ModelFailure

namespace {

// These words end up in the log line and do not all match the enumerator: cardRead reads "read"
// and json reads "stored record".
constexpr auto kTexts = enumTexts<FailureKind>("failure kind", {
    {FailureKind::catalog, u"catalog"},
    {FailureKind::storage, u"storage"},
    {FailureKind::cardRead, u"read"},
    {FailureKind::fingerprint, u"fingerprint"},
    {FailureKind::scan, u"scan"},
    {FailureKind::copy, u"copy"},
    {FailureKind::check, u"check"},
    {FailureKind::json, u"stored record"},
    {FailureKind::refused, u"refused"},
    {FailureKind::other, u"other"},
});


// The rethrow makes the error the current one, which Log::currentError() reads inside the handler.
// The pointer must not be null.
QString whatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(ModelFailure::unwrapped(error));
    } catch (...) {
        return Log::currentError();
    }
}

void warnOfFailure(const std::exception_ptr& error, const QString& how, const QString& doing) {
    // With warnings off for the category, nothing is rethrown and no text is built.
    if (!modelLog().isWarningEnabled()) return;
    const QString what = error ? whatOf(error) : QStringLiteral("an unknown error");
    // With cardRead and "reading the drives" the line starts "passed over a failure (read) while
    // reading the drives -", then the error's text. The stream adds the spaces between the parts,
    // and noquote() keeps Qt from quoting the strings.
    QMessageLogger(nullptr, 0, nullptr, modelLog().categoryName()).warning().noquote()
        << how + " (" + ModelFailure::text(ModelFailure::of(error)) + ") while" << doing << "-" << what;
}

}  // namespace

namespace ModelFailure {

// A class without a handler here falls through to other, as does a null pointer, so a new error
// class needs both an enumerator and a handler.
FailureKind of(const std::exception_ptr& error) {
    if (!error) return FailureKind::other;
    try {
        std::rethrow_exception(ModelFailure::unwrapped(error));
    } catch (const Catalog::CatalogError&) {
        return FailureKind::catalog;
    } catch (const AppStorage::StorageError&) {
        return FailureKind::storage;
    } catch (const ReadOnlyFile::ReadError&) {
        return FailureKind::cardRead;
    } catch (const Fingerprint::FingerprintError&) {
        return FailureKind::fingerprint;
    } catch (const DriveScanner::ScanError&) {
        return FailureKind::scan;
    } catch (const VerifiedCopy::CopyError&) {
        return FailureKind::copy;
    } catch (const Check1::CheckError&) {
        return FailureKind::check;
    } catch (const JsonKit::ReadError&) {
        return FailureKind::json;
    } catch (const NewShoot::ShootError&) {
        return FailureKind::refused;
    } catch (...) {
        return FailureKind::other;
    }
}

FailureKind current() { return of(std::current_exception()); }

QString text(FailureKind kind) { return kTexts.text(kind); }

void passedOver(const std::exception_ptr& error, const QString& doing) {
    warnOfFailure(error, QStringLiteral("passed over a failure"), doing);
}

void passedOver(const QString& doing) { passedOver(std::current_exception(), doing); }

void told(const std::exception_ptr& error, const QString& doing) {
    warnOfFailure(error, QStringLiteral("told the user of a failure"), doing);
}

QString toldNotMade(const QString& doing) {
    // Taken once, so the log line and the sentence describe the same error; the pointer also keeps
    // it alive for both uses.
    const std::exception_ptr error = std::current_exception();
    told(error, doing);
    return MessageWords::notMade(detail(error));
}

// Gives an empty string both for no error and for a thrown object that is not a std::exception.
QString detail(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(ModelFailure::unwrapped(error));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

std::exception_ptr carried(const QFuture<void>& task) {
    try {
        // waitForFinished() is not const, so it is called on a copy, which shares the task's
        // state. It blocks while the task still runs and rethrows what the task threw.
        QFuture<void> copy = task;
        copy.waitForFinished();
    } catch (...) {
        return ModelFailure::unwrapped(std::current_exception());
    }
    return nullptr;
}

}  // namespace ModelFailure
