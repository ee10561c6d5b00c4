#pragma once
#include <QString>
#include <exception>
#include <string>

namespace Check1 {

// Why a check of a drive cannot be made.
class CheckError : public std::exception {
public:
    enum class Case { notCatalogued };

    // The drive with this uuid is not in the catalog.
    static CheckError notCatalogued(const QString& uuid) { return CheckError(Case::notCatalogued, uuid); }

    Case kind() const { return case_; }
    const QString& uuid() const { return uuid_; }
    QString description() const { return uuid_ + QStringLiteral(" hasn't been scanned yet"); }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    CheckError(Case c, QString uuid) : case_(c), uuid_(std::move(uuid)), utf8_(description().toStdString()) {}

    Case case_;
    QString uuid_;
    std::string utf8_;
};

}  // namespace Check1
