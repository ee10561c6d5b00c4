/*
 * Compiles a locale on demand and runs the process under it for the life of one object. The
 * constructor finds or builds the locale, saves two environment variables, changes them and then
 * creates the application; the destructor undoes this. An empty whyNot_ marks success and decides
 * whether there is anything to restore.
 */
#include "Support/TestLocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <clocale>
#include <cstdlib>

namespace TestLocales {

namespace {

// Keeps unset apart from set but empty, so that restore can unset what was not there before.
std::optional<QByteArray> env(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qgetenv(name);
}

void restore(const char* name, const std::optional<QByteArray>& value) {
    if (value) qputenv(name, *value);
    else qunsetenv(name);
}

// One folder per build (beside the test home), kept between runs.
QString compiled(const QString& name, QString& whyNot) {
    const QString home = qEnvironmentVariable("HOME", QDir::tempPath());
    const QString folder = home + QStringLiteral("/locales");
    const QString target = folder + QStringLiteral("/") + name + QStringLiteral(".UTF-8");
    // This one file stands for the whole locale: if it exists, localedef isn't run again.
    if (QFileInfo::exists(target + QStringLiteral("/LC_NUMERIC"))) return folder;
    QDir().mkpath(folder);
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty()) {
        whyNot = QStringLiteral("localedef is not installed");
        return {};
    }
    QProcess p;
    p.start(localedef, {QStringLiteral("-i"), name, QStringLiteral("-f"), QStringLiteral("UTF-8"), target});
    p.waitForFinished(60000);
    // Success is judged by the file, not by localedef's exit code.
    if (!QFileInfo::exists(target + QStringLiteral("/LC_NUMERIC"))) {
        whyNot = QStringLiteral("localedef could not make ") + name + QStringLiteral(" (is the locales package installed?): ") +
                 QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return folder;
}

}  // namespace

ProcessLocale::ProcessLocale(const QString& name) {
    if (QCoreApplication::instance()) {
        whyNot_ = QStringLiteral("this process already has an application object");
        return;
    }
    const QString folder = compiled(name, whyNot_);
    if (folder.isEmpty()) return;
    // Saved before the first change, and only once nothing can set whyNot_ any more.
    oldLocPath_ = env("LOCPATH");
    oldLcAll_ = env("LC_ALL");
    qputenv("LOCPATH", folder.toLocal8Bit());
    qputenv("LC_ALL", (name + QStringLiteral(".UTF-8")).toLocal8Bit());
    // Static because QCoreApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char arg0[] = "tests";
    static char* argv[] = {arg0, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
    // Qt sets the C library's locale from the environment only for the first
    // application object of a process; an earlier test may have made one.
    std::setlocale(LC_ALL, "");
}

ProcessLocale::~ProcessLocale() {
    // The application goes first, while the environment it was made under still stands.
    app_.reset();
    // After a failed start the old values were never saved, and restoring them would unset
    // variables this object hadn't touched.
    if (whyNot_.isEmpty()) {
        restore("LOCPATH", oldLocPath_);
        restore("LC_ALL", oldLcAll_);
        std::setlocale(LC_ALL, "C");
    }
}

}  // namespace TestLocales
