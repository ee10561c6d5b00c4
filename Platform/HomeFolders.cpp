#include "Platform/HomeFolders.h"

#include "Platform/Folders.h"
#include "Platform/MountPlace.h"

#include <QDir>
#include <QStandardPaths>

namespace Platform {

namespace {

// user-dirs.dirs holds each folder as a shell's double-quoted text, where a
// backslash keeps the quote, the backslash, "$" and "`" after it; Qt hands
// the value back with those backslashes still in.
QString unquoted(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && QStringView(u"\"\\$`").contains(text[i + 1])) ++i;
        out += text[i];
    }
    return out;
}

}  // namespace

QString userFolder(UserFolder kind, const QString& home) {
    QString english;
    QStandardPaths::StandardLocation location = QStandardPaths::DocumentsLocation;
    switch (kind) {
    case UserFolder::documents: english = QStringLiteral("Documents"); location = QStandardPaths::DocumentsLocation; break;
    case UserFolder::desktop: english = QStringLiteral("Desktop"); location = QStandardPaths::DesktopLocation; break;
    case UserFolder::pictures: english = QStringLiteral("Pictures"); location = QStandardPaths::PicturesLocation; break;
    case UserFolder::downloads: english = QStringLiteral("Downloads"); location = QStandardPaths::DownloadLocation; break;
    }
    const QString cleanHome = QDir::cleanPath(home);
    if (cleanHome == homeFolder()) {
        const QString xdg = QDir::cleanPath(QStandardPaths::writableLocation(location));
        if (xdg.startsWith(cleanHome + u'/')) return cleanHome + u'/' + unquoted(xdg.mid(cleanHome.size() + 1));
    }
    return cleanHome + u'/' + english;
}

bool isOnDrive(const QString& path, const QString& home) {
    const QString clean = QDir::cleanPath(path);
    const QString cleanHome = QDir::cleanPath(home);
    const auto under = [](const QString& inner, const QString& outer) {
        return inner == outer || inner.startsWith(outer + u'/');
    };
    // A home under a root (a home in /mnt) is this computer's disk all the
    // same: inside it only the file systems decide.
    const bool inHome = under(clean, cleanHome);
    for (const QString& root : volumeRoots()) {
        if (under(clean, root) && !(inHome && under(cleanHome, root))) return true;
    }
    const std::optional<MountPlace> here = MountPlace::of(clean, MountPlace::Last::followed);
    const std::optional<MountPlace> homePlace = MountPlace::of(cleanHome, MountPlace::Last::followed);
    return here && homePlace && !here->sameVolume(*homePlace);
}

}  // namespace Platform
