/*
 * Writes an AppleScript that opens up to two Finder windows, and checks such a script against a
 * fixed set of line forms and permitted folders. make() and the patterns are two halves of one
 * contract: a line whose form changes in one must change in the other, or isSafe() refuses it.
 * Paths are escaped by quoted() on the way in and restored by unquoted() before isSafe() resolves
 * their links and compares them with the roots.
 */
#include "VeskarCore/Browse/FileManagerScript.h"

#include "Platform/Folders.h"
#include "VeskarCore/Drives/ComputerFolders.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace FileManagerScript {

namespace {

const QString kTell = QStringLiteral("tell application \"Finder\"");
const QString kEnd = QStringLiteral("end tell");

QString boundsText(const std::vector<int>& bounds) {
    QStringList values;
    for (int v : bounds) values << QString::number(v);
    return u'{' + values.join(QStringLiteral(", ")) + u'}';
}

QString aliasOf(const QUrl& url) { return QStringLiteral("(POSIX file ") + quoted(pathOf(url)) + QStringLiteral(" as alias)"); }

void addWindow(QStringList& lines, const QString& name, const QUrl& folder, const std::vector<int>& bounds) {
    // Both values go into one arg() call, which fills the places in a single pass, so a folder
    // named "%1" is not taken for a place. The name must be cardWindow or driveWindow, the two
    // that the patterns know.
    lines << QStringLiteral("\tset %1 to make new Finder window to %2").arg(name, aliasOf(folder))
          << QStringLiteral("\tset toolbar visible of %1 to true").arg(name)
          << QStringLiteral("\tset sidebar width of %1 to 180").arg(name)
          << QStringLiteral("\tset bounds of %1 to %2").arg(name, boundsText(bounds));
}

// Only the two escapes that quoted() writes are accepted inside a quoted path, so the
// text checked is always the text carried out.
#define VESKAR_QUOTED R"("(?:[^"\\]|\\["\\])*")"

struct Patterns {
    std::array<QRegularExpression, 8> lines{
        QRegularExpression(QStringLiteral(R"(^tell application "Finder"$)")),
        QRegularExpression(QStringLiteral(R"(^\tactivate$)")),
        QRegularExpression(QStringLiteral(
            R"(^\tset (cardWindow|driveWindow) to make new Finder window to \(POSIX file )" VESKAR_QUOTED
            R"( as alias\)$)")),
        QRegularExpression(
            QStringLiteral(R"(^\tset bounds of (cardWindow|driveWindow) to \{-?\d+, -?\d+, -?\d+, -?\d+\}$)")),
        QRegularExpression(QStringLiteral(R"(^\tset toolbar visible of (cardWindow|driveWindow) to true$)")),
        QRegularExpression(QStringLiteral(R"(^\tset sidebar width of (cardWindow|driveWindow) to \d+$)")),
        QRegularExpression(QStringLiteral(R"(^\tselect \{\(POSIX file )" VESKAR_QUOTED
                                          R"( as alias\)(, \(POSIX file )" VESKAR_QUOTED R"( as alias\))*\}$)")),
        QRegularExpression(QStringLiteral(R"(^end tell$)")),
    };
    QRegularExpression path{QStringLiteral(R"re(POSIX file "((?:[^"\\]|\\["\\])*)")re")};

    Patterns() {
        // A pattern that does not compile would match nothing, so the program ends at first use
        // instead of refusing scripts without a reason.
        for (const auto& p : lines) {
            if (!p.isValid()) std::abort();
        }
        if (!path.isValid()) std::abort();
    }
};

#undef VESKAR_QUOTED

const Patterns& patterns() {
    static const Patterns p;
    return p;
}

bool wholeLineMatches(const QRegularExpression& re, const QString& line) {
    const QRegularExpressionMatch m = re.match(line);
    // A $ also matches before a final line break, so the match must span the whole line as well.
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == line.size();
}

// A leading tilde is the home folder.
QString expandTilde(const QString& path) {
    if (path == u"~") return Platform::homeFolder();
    if (path.startsWith(QStringLiteral("~/"))) return Platform::homeFolder() + path.mid(1);
    return path;
}

// The path with every link resolved; empty when it does not exist or is not absolute.
QString resolved(const QString& path) {
    const QString p = expandTilde(path);
    if (!p.startsWith(u'/')) return {};
    return QFileInfo(p).canonicalFilePath();
}

bool isUnder(const QString& path, const QString& root) {
    // The character after root must be a slash, so "/media/ab" is not under "/media/a". A root is
    // not under itself, and "/" is refused as a root because it would take in every path.
    return root.size() > 1 && path.size() > root.size() && path.startsWith(root) && path.at(root.size()) == u'/';
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QStringList resolvedAll(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths) {
        const QString r = resolved(p);
        // Missing folders and "/" are dropped; a "/" among the permitted folders would match
        // parentOf() of each top-level path.
        if (r.size() > 1) out << r;
    }
    return out;
}

}  // namespace

QString quoted(const QString& path) {
    QString s = path;
    // Backslashes are doubled first; the other way round, the ones added before quotes would be
    // doubled too, and the quote would end the text early.
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'"', QStringLiteral("\\\""));
    return u'"' + s + u'"';
}

QString unquoted(const QString& text) {
    QString s = text;
    // Takes the text without its outer quotes. A backslash followed by a quote is carried as \\\"
    // here: this step leaves \\" and the next one \", the original pair.
    s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return s;
}

QString pathOf(const QUrl& url) {
    QString p = url.toLocalFile();
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
}

QString make(const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
             const std::vector<int>& leftBounds, const std::vector<int>& rightBounds) {
    QStringList lines{kTell, QStringLiteral("\tactivate")};
    if (left) {
        addWindow(lines, QStringLiteral("cardWindow"), left->folder, leftBounds);
        // The select pattern needs at least one item, so an empty selection writes no line.
        if (!left->select.empty()) {
            QStringList items;
            for (const QUrl& url : left->select) items << aliasOf(url);
            lines << QStringLiteral("\tselect {") + items.join(QStringLiteral(", ")) + u'}';
        }
    }
    if (right) addWindow(lines, QStringLiteral("driveWindow"), *right, rightBounds);
    lines << QStringLiteral("\tactivate") << kEnd;
    return lines.join(u'\n');
}

bool isSafe(const QString& script, const QStringList& computerFolders, const QStringList& computerRoots) {
    const Patterns& p = patterns();
    const QStringList lines = script.split(u'\n');
    if (lines.isEmpty() || lines.first() != kTell || lines.last() != kEnd) return false;
    // A line break inside a path splits its line here and leaves a piece without the closing
    // quote, which no pattern accepts.
    for (const QString& line : lines) {
        bool accepted = false;
        for (const QRegularExpression& re : p.lines) {
            if (wholeLineMatches(re, line)) {
                accepted = true;
                break;
            }
        }
        if (!accepted) return false;
    }

    QRegularExpressionMatchIterator it = p.path.globalMatch(script);
    if (!it.hasNext()) return true;
    const QStringList volumeRoots = resolvedAll(Platform::volumeRoots());
    const QStringList roots = resolvedAll(computerRoots);
    const QStringList allowed = resolvedAll(computerFolders);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart(1) < 0) return false;
        const QString path = unquoted(m.captured(1));
        // Tested on the text as written, since resolving the path would remove the step upwards.
        if (path.contains(QStringLiteral("/../"))) return false;
        const QString real = resolved(path);
        if (real.isEmpty()) return false;
        const auto under = [&](const QString& root) { return isUnder(real, root); };
        // A volume root itself does not pass here, only what lies beneath it; a computer root in
        // the next test passes itself too.
        if (std::any_of(volumeRoots.begin(), volumeRoots.end(), under)) continue;
        if (std::any_of(roots.begin(), roots.end(), [&](const QString& r) { return real == r || isUnder(real, r); }))
            continue;
        // A permitted folder covers itself and its direct entries only: "/home/u/Pictures" lets
        // "/home/u/Pictures/a.jpg" pass, but not "/home/u/Pictures/2024/a.jpg".
        if (allowed.contains(real) || allowed.contains(parentOf(real))) continue;
        return false;
    }
    return true;
}

bool isSafe(const QString& script, const QStringList& computerFolders) {
    QStringList roots;
    for (const ComputerFolders::Root& r : ComputerFolders::roots()) roots << r.path;
    return isSafe(script, computerFolders, roots);
}

}  // namespace FileManagerScript
