#pragma once
#include <QString>
#include <memory>
#include <optional>

class QCoreApplication;

namespace TestLocales {

// Runs the process under a C library locale the machine may not have generated:
// the locale is compiled once with localedef into a private folder, LOCPATH and
// LC_ALL point at it, and a QCoreApplication is made, and the C library's
// locale is set from the environment just as the application's own does.
// Everything is put back when it goes.
//
//     TestLocales::ProcessLocale german("de_DE");
//     if (!german.active()) GTEST_SKIP() << german.whyNot().toStdString();
class ProcessLocale {
public:
    explicit ProcessLocale(const QString& name);  // "de_DE": UTF-8 is added
    ~ProcessLocale();
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

    bool active() const { return whyNot_.isEmpty(); }
    QString whyNot() const { return whyNot_; }

private:
    QString whyNot_;
    std::optional<QByteArray> oldLocPath_, oldLcAll_;
    std::unique_ptr<QCoreApplication> app_;
};

}  // namespace TestLocales
