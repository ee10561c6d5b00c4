/*
 * Builds the rows shown for a group. The group's paths are looked up among the result's files,
 * then members are gathered by path without extension, and a raw photo with exactly one JPEG-like
 * partner becomes a single row. All other members get a row of their own. Rows follow the order of
 * the group's paths and hold copies, so they do not depend on the result afterwards.
 */
#include "VeskarCore/Checks/Check1Rows.h"

#include <QHash>
#include <QSet>

namespace Check1Rows {

bool isRaw(const QString& upperExtension) {
    // The lookup is case-sensitive, so callers upper-case the extension first, as rows() does.
    static const QSet<QString> raw = {"ARW", "CR3", "CR2", "NEF", "NRW", "DNG", "RAF",
                                      "ORF", "RW2", "PEF", "SRW", "GPR", "IIQ", "3FR"};
    return raw.contains(upperExtension);
}

bool isJpegLike(const QString& upperExtension) {
    static const QSet<QString> jpegLike = {"JPG", "JPEG", "HEIC", "HEIF", "HIF"};
    return jpegLike.contains(upperExtension);
}

}  // namespace Check1Rows

namespace {

using File = Check1Result::File;
using Row = Check1Result::Row;

QString lastComponent(const QString& path) { return path.section(u'/', -1); }

// The position of the dot before the extension of the last component, or -1
// (a leading dot starts a hidden name, not an extension).
qsizetype extensionDot(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // For "DCIM/.hidden" the slash is at 4 and the dot at 5, which is not greater than 5, so there
    // is no extension. A dot in a folder name lies before the slash and fails too. Without a slash
    // the index is -1, and ".x" still gives -1.
    return dot > slash + 1 ? dot : -1;
}

QString extension(const QString& path) {
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString stemKey(const QString& path) {
    const qsizetype dot = extensionDot(path);
    // The folder stays in the key, so equal names in different folders never pair, while
    // "IMG_1.CR3" and "img_1.jpg" in one folder do.
    return (dot < 0 ? path : path.left(dot)).toLower();
}

Row single(const File& f, const QString& place) {
    Row row{lastComponent(f.path), {f.path}, f.size, f.capture, f.status, std::nullopt, f.matches};
    // The file's own note wins over the general wording; a green row carries none.
    if (f.status != Status::green) row.note = f.note ? *f.note : "Not on " + place;
    return row;
}

Row pair(const File& raw, const File& jpeg, const QString& place) {
    Row row;
    // The extension keeps its spelling on the card, as in "IMG_1.CR3 + JPG".
    row.name = lastComponent(raw.path) + " + " + extension(jpeg.path);
    row.paths = {raw.path, jpeg.path};
    row.size = raw.size + jpeg.size;
    row.capture = jpeg.capture < raw.capture ? jpeg.capture : raw.capture;
    row.matches = raw.matches + jpeg.matches;
    const bool rawRed = raw.status == Status::red, jpegRed = jpeg.status == Status::red;
    row.status = rawRed || jpegRed ? Status::red : Status::green;
    if (rawRed && jpegRed) {
        // With both files red, a shared note is shown once. If the notes differ, or only one file
        // has one, neither would be true of the pair, so a general sentence is used.
        if (raw.note && jpeg.note && *raw.note == *jpeg.note)
            row.note = *raw.note;
        else if (!raw.note && !jpeg.note)
            row.note = "Not on " + place;
        else
            row.note = "Neither file is on " + place;
    } else if (rawRed || jpegRed) {
        const File& red = rawRed ? raw : jpeg;
        // Names the one red file by its extension, as in "JPG not on " plus the place.
        row.note = extension(red.path) + " " + (red.note ? QStringLiteral(u"\u2014 ") + *red.note : "not on " + place);
    }
    return row;
}

}  // namespace

std::vector<Check1Result::Row> Check1Result::rows(const Group& group) const {
    QHash<QString, const File*> byPath;
    byPath.reserve(static_cast<qsizetype>(files.size()));
    for (const File& f : files) {
        // If a path occurs twice, the first file is kept. The pointers refer into files, which
        // this const method does not change.
        if (!byPath.contains(f.path)) byPath.insert(f.path, &f);
    }

    std::vector<const File*> members;
    members.reserve(static_cast<size_t>(group.files.size()));
    for (const QString& path : group.files) {
        // A group path with no matching file is skipped and gets no row.
        if (const auto it = byPath.constFind(path); it != byPath.cend()) members.push_back(*it);
    }
    QHash<QString, std::vector<const File*>> byStem;
    for (const File* f : members) byStem[stemKey(f->path)].push_back(f);

    const QString place = onWhat();
    std::vector<Row> rows;
    QSet<QString> shown;
    for (const File* f : members) {
        // The partner of a pair already shown is passed over here.
        if (shown.contains(f->path)) continue;
        if (f->kind == MediaKind::photo) {
            const std::vector<const File*>& same = byStem[stemKey(f->path)];
            // With three files of one stem, say raw, JPG and HEIC, the pairing would be ambiguous,
            // so each gets its own row.
            if (same.size() == 2) {
                const File* a = same[0];
                const File* b = same[1];
                const QString ea = extension(a->path).toUpper(), eb = extension(b->path).toUpper();
                // With two raw files the first is taken as raw, and the second then fails the
                // JPEG-like test below. With none, raw is null and is tested before use.
                const File* raw = Check1Rows::isRaw(ea) ? a : Check1Rows::isRaw(eb) ? b : nullptr;
                const File* jpeg = raw == a ? b : a;
                if (raw && Check1Rows::isJpegLike(extension(jpeg->path).toUpper())) {
                    // The pair stands where its first member comes in the group, even if that is
                    // the JPEG-like file.
                    rows.push_back(pair(*raw, *jpeg, place));
                    shown.insert(raw->path);
                    shown.insert(jpeg->path);
                    continue;
                }
            }
        }
        rows.push_back(single(*f, place));
        shown.insert(f->path);
    }
    return rows;
}
