/*
 * Maps download sources and file kinds to fixed texts, and file names to kinds. kind takes the
 * extension from a name and looks it up in the table that kindByExtension builds on first use.
 * Names it cannot place become Kind::other, so callers always get a kind.
 */
#include "VeskarCore/Copy/SortDownloads.h"

namespace SortDownloads {

QString id(Source source) {
    switch (source) {
        case Source::downloads: return QStringLiteral("Downloads");
        case Source::documents: return QStringLiteral("Documents");
        case Source::desktop: return QStringLiteral("Desktop");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("Downloads");
}

// Goes through id, so the two stay in step when a text changes. The match is exact: "downloads" in
// lower case gives nothing.
std::optional<Source> sourceFrom(const QString& text) {
    for (const Source s : allSources)
        if (id(s) == text) return s;
    return std::nullopt;
}

// A source added later answers false until it is named here.
bool canBin(Source source) { return source == Source::downloads; }

QString rawValue(Kind kind) {
    switch (kind) {
        case Kind::audio: return QStringLiteral("audio");
        case Kind::video: return QStringLiteral("video");
        case Kind::image: return QStringLiteral("image");
        case Kind::lut: return QStringLiteral("lut");
        case Kind::archive: return QStringLiteral("archive");
        case Kind::font: return QStringLiteral("font");
        case Kind::template_: return QStringLiteral("template");
        case Kind::other: return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

QString symbol(Kind kind) {
    switch (kind) {
        case Kind::audio: return QStringLiteral("music.note");
        case Kind::video: return QStringLiteral("film");
        case Kind::image: return QStringLiteral("photo");
        case Kind::lut: return QStringLiteral("camera.filters");
        case Kind::archive: return QStringLiteral("doc.zipper");
        case Kind::font: return QStringLiteral("textformat");
        case Kind::template_: return QStringLiteral("square.stack.3d.up");
        case Kind::other: return QStringLiteral("doc");
    }
    return QStringLiteral("doc");
}

const QHash<QString, Kind>& kindByExtension() {
    static const QHash<QString, Kind> table = [] {
        // Extensions must be in lower case, since kind lowers a name's extension before the
        // lookup. Keep single spaces between them: a doubled one would enter an empty extension,
        // which a name ending in a dot would then match.
        const std::pair<Kind, const char*> rows[] = {
            {Kind::audio, "wav mp3 aif aiff m4a flac aac ogg caf"},
            {Kind::video, "mp4 mov m4v mkv webm mxf avi"},
            {Kind::image, "png jpg jpeg psd tif tiff heic gif svg webp ai eps"},
            {Kind::lut, "cube 3dl look lut"},
            {Kind::archive, "zip rar 7z"},
            {Kind::font, "ttf otf woff woff2"},
            // Editing presets and profiles: dng and xmp are templates, not pictures.
            {Kind::template_, "mogrt aep prproj drp drfx motn xmp lrtemplate dng"},
        };
        QHash<QString, Kind> made;
        // An extension listed in two rows takes the kind of the later row, because insert
        // replaces.
        for (const auto& [k, extensions] : rows)
            for (const QString& e : QString::fromLatin1(extensions).split(u' ')) made.insert(e, k);
        return made;
    }();
    return table;
}

Kind kind(const QString& nameOrPath) {
    // Cutting to the last part first keeps a dot in a folder name from counting: "a.b/readme" has
    // no extension.
    const QString last = nameOrPath.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot < 0) return Kind::other;
    // Only the text after the last dot counts, so "pack.tar.zip" is an archive and "pack.zip.part"
    // is other.
    return kindByExtension().value(last.mid(dot + 1).toLower(), Kind::other);
}

}  // namespace SortDownloads
