#pragma once
#include <QString>
#include <exception>
#include <string>

namespace Check1 {

// The one failure of the card check (and of browsing a drive): the catalog does
// not know a drive it was asked about.
class CheckError : public std::exception {
public:
    enum class Kind { notCatalogued };

    // `what` names the drive: its uuid, or "the working drive" when no target was given.
    static CheckError notCatalogued(const QString& what) { return CheckError(Kind::notCatalogued, what); }

    Kind kind() const { return kind_; }
    // The uuid (or words) the error carries.
    const QString& payload() const { return payload_; }
    QString description() const { return payload_ + QStringLiteral(" hasn't been scanned yet"); }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    CheckError(Kind k, QString payload)
        : kind_(k), payload_(std::move(payload)), utf8_(description().toStdString()) {}

    Kind kind_;
    QString payload_;
    std::string utf8_;
};

}  // namespace Check1
