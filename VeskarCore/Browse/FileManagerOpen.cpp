/*
 * Decides from a location's name and its kind on disk whether it opens as a window or is selected
 * in its enclosing folder. The name is tested before the kind, and each doubt ends in reveal, so
 * only a readable directory that is not a link reaches window. A separate test picks out links for
 * the web browser.
 */
#include "VeskarCore/Browse/FileManagerOpen.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

namespace FileManagerOpen {

namespace {

QString lastComponent(const QString& path) {
    if (path.isEmpty()) return {};
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    if (p == u"/") return p;
    return p.mid(p.lastIndexOf(u'/') + 1);
}

// Control and format characters (Unicode Cc and Cf).
bool hasControl(const QString& s) {
    // Whole code points are needed: a format character beyond U+FFFF is two surrogates in a
    // QString, and neither of them has its category.
    for (char32_t c : s.toUcs4()) {
        const QChar::Category cat = QChar::category(c);
        if (cat == QChar::Other_Control || cat == QChar::Other_Format) return true;
    }
    return false;
}

bool hasNewline(const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // U+2028 and U+2029 are separators, not control or format characters, so hasControl() lets
        // them through.
        if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029) return true;
    }
    return false;
}

QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts a hidden name, not an ending: ".app" has none, while "a.tar.gz" gives
    // "gz".
    if (dot <= 0) return {};
    return name.mid(dot + 1);
}

}  // namespace

const QSet<QString>& bundleEndings() {
    static const QSet<QString> endings{
        "app",       "appex",    "bundle",      "framework", "plugin",     "kext",   "dext",    "xpc",
        "prefpane",  "saver",    "qlgenerator", "mdimporter", "component", "action", "workflow", "service",
        "systemextension", "driver", "osax",    "scptd",     "wdgt",       "menu",   "fxplug",  "vst",
        "vst3",      "clap",     "aaxplugin",   "mpkg",      "pkg",        "installer", "webloc", "fileloc"};
    return endings;
}

Action action(const QUrl& url) {
    // No file system here marks folders as packages; one that cannot be read counts as one.
    return action(url, !ReadOnlyFile::info(url.toLocalFile()).has_value());
}

Action action(const QUrl& url, bool isPackage) {
    const QString path = url.toLocalFile();
    const QString name = lastComponent(path);
    if (name.isEmpty() || hasControl(name) || hasNewline(name) || isPackage) return Action::reveal;
    // The set is in lower case, so the ending is lowered first: "Tool.APP" is revealed even when
    // it is a directory.
    if (bundleEndings().contains(extensionOf(name).toLower())) return Action::reveal;
    const std::optional<ReadOnlyFile::Info> facts = ReadOnlyFile::info(path);  // a final link is not followed
    return facts && facts->kind == ReadOnlyFile::Info::Kind::directory ? Action::window : Action::reveal;
}

bool isWebPage(const QUrl& url) {
    return url.scheme().toLower() == u"https" && !url.host().isEmpty();
}

}  // namespace FileManagerOpen
