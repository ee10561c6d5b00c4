#pragma once
#include <QLoggingCategory>
#include <QString>

// Errors that are caught and passed over (a file that cannot be read counts as
// missing, a setting that cannot be read as unset) are never dropped silently:
// each module logs them under a category of its own ("veskar.drives", ...).
// Warnings are shown by default; the debug level, for misses that are part of
// ordinary work (a picture without a date, a file gone during a scan), is off
// unless QT_LOGGING_RULES turns it on (for example "veskar.*.debug=true").
namespace Log {

// The text of the error being handled: what() of a standard exception, else
// "an unknown error". Call only inside a catch block.
QString currentError();

// Logs the error being handled as passed over: what was being done (a phrase
// such as "reading the volume facts of /media/x"), then the error's text. Call
// only inside a catch block.
void passedOver(const QLoggingCategory& category, const QString& doing);
void missed(const QLoggingCategory& category, const QString& doing);  // the same at debug level

}  // namespace Log
