#include "VeskarModel/Settings/Autostart.h"

#include "Common/SafeFiles.h"
#include "Platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <fcntl.h>

namespace Autostart {

namespace {

// A desktop entry's argument in double quotes: the four characters the quoting
// rule names take a backslash.
QString quotedArgument(const QString& argument) {
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
        out += c;
    }
    return out + u'"';
}

// A desktop entry's string value: backslash, line breaks and tabs escaped;
// "%" doubled, since Exec reads it as the start of a field code.
QString stringValue(const QString& value) {
    QString out;
    for (const QChar c : value) {
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else if (c == u'%') {
            out += QStringLiteral("%%");
        } else {
            out += c;
        }
    }
    return out;
}

// The keys of the entry's "[Desktop Entry]" group, as the desktop reads them:
// comments and other groups left out, spaces around "=" dropped.
QHash<QString, QString> mainGroup(const QString& text) {
    QHash<QString, QString> keys;
    bool inMain = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inMain = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inMain && equals > 0) keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

}  // namespace

QString folder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base)) base = Platform::homeFolder() + QStringLiteral("/.config");
    return QDir::cleanPath(base) + QStringLiteral("/autostart");
}

QString filePath() { return folder() + QStringLiteral("/veskar.desktop"); }

QString execValue(const QString& program) { return stringValue(quotedArgument(program)) + QStringLiteral(" --login"); }

QString entry(const QString& program) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Veskar\n"
                          "Exec=%1\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execValue(program));
}

bool isOn(const QString& program) {
    // Anything but a regular file there is not our entry (and a FIFO must not stall the reader).
    const SafeFiles::Opened f = SafeFiles::openForReading(AT_FDCWD, QFile::encodeName(filePath()).constData());
    QByteArray bytes;
    if (f.error != 0 || SafeFiles::readAll(f.fd.get(), bytes) != 0) return false;
    // Written again by the desktop's settings (keys moved or added), it is on
    // while it starts this program and is neither hidden nor switched off.
    const QHash<QString, QString> keys = mainGroup(QString::fromUtf8(bytes));
    return keys.value(QStringLiteral("Exec")) == execValue(program) &&
           keys.value(QStringLiteral("Hidden")) != QStringLiteral("true") &&
           keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) != QStringLiteral("false");
}

bool set(bool on, const QString& program) {
    // Off removes any entry of ours, also one that starts a program moved since.
    if (!on) return !QFile::exists(filePath()) || QFile::remove(filePath());
    if (isOn(program)) return true;
    if (!QDir().mkpath(folder())) return false;
    QSaveFile f(filePath());
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(entry(program).toUtf8());
    return f.commit();
}

}  // namespace Autostart
