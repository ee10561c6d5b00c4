#pragma once
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QString>
#include <exception>
#include <optional>
#include <string>

namespace VerifiedCopy {

// Every failure of a verified copy: what went wrong in terms the user can act
// on, the line shown next to the file, and a hidden temporary file that may
// still be on the target.
class CopyError : public std::exception {
public:
    enum class Kind { cardGone, driveGone, driveFull, mismatch, cardChanged, cardUnreadable, nameTaken, nameBusy, stopped, other };

    CopyError(Kind kind, QString reason, std::optional<QString> leftover = std::nullopt)
        : kind(kind), reason(std::move(reason)), leftover(std::move(leftover)), utf8_(this->reason.toStdString()) {}

    Kind kind;
    QString reason;
    std::optional<QString> leftover;

    QString description() const { return reason; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::string utf8_;
};

// The text that ends a run stopped by an error of this kind.
QString stopText(const Plan& plan, CopyError::Kind kind, const QString& reason);

// How the plan names its source in user text: the card, the original (a copy
// from a folder on this computer), or the working drive by name (a backup).
QString sourceWord(const Plan& plan);

// The system's text for an error number.
QString systemText(int errorNumber);

}  // namespace VerifiedCopy
