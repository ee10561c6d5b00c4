/*
 * Decides which files of a card count as originals, from their extensions, folders and names and,
 * where those are not enough, from facts fetched through callbacks. The path helpers work on text
 * alone and never touch the disk. classifyCard builds one Classification and passes it through a
 * fixed series of steps, which share its decisions. Most steps look only at files that still
 * count, so an earlier reason usually stands and the order of the steps affects the result. Names
 * are mostly compared in one case: extensions in upper case, stems and folder tables in lower
 * case.
 */
#include "VeskarCore/Media/MediaRules.h"

#include "VeskarCore/Media/SonyMediaPro.h"

#include <cmath>
#include <vector>

namespace MediaRules {

namespace {

QSet<QString> setOf(std::initializer_list<const char*> words) {
    QSet<QString> s;
    for (const char* w : words) s.insert(QString::fromLatin1(w));
    return s;
}

// Keeps the first character even when it is a slash, so "a/b//" gives "a/b" and "/" stays "/".
QString withoutTrailingSlashes(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/') --end;
    return path.left(end);
}

}  // namespace

// Function-local statics are built once, thread-safely, on first use.
const QSet<QString>& videoExtensions() {
    static const QSet<QString> s = setOf({"MP4", "MOV", "MXF", "BRAW", "R3D", "ARI", "MTS", "M2TS", "AVI", "MKV",
                                          "M4V", "INSV", "CRM", "NEV", "3GP", "MPG", "MPEG", "VOB", "WEBM", "360",
                                          "OSV", "ZRAW", "MLV", "CINE", "ARX", "TS", "M2T", "MOD", "TOD", "DV", "WMV"});
    return s;
}

const QSet<QString>& photoExtensions() {
    static const QSet<QString> s =
        setOf({"ARW", "SR2", "SRF", "CR3", "CR2", "CRW", "NEF", "NRW", "DNG", "JPG", "JPEG", "HEIC", "HEIF", "HIF",
               "TIF", "TIFF", "RAF", "ORF", "RW2", "PEF", "SRW", "GPR", "IIQ", "3FR", "ERF", "MRW", "KDC", "X3F",
               "INSP", "PNG", "ORI", "RWL", "RAW", "EIP", "FFF", "MEF", "MOS", "DCR", "AVIF", "JXL", "MPO"});
    return s;
}

const QSet<QString>& audioExtensions() {
    static const QSet<QString> s = setOf({"WAV", "BWF", "MP3", "AAC", "M4A", "AIF", "AIFF", "FLAC", "RF64", "W64",
                                          "CAF", "OGG", "OPUS", "WMA", "AMR"});
    return s;
}

const QSet<QString>& sidecarExtensions() {
    static const QSet<QString> s = setOf({"XML", "SRT", "XMP", "THM", "LRF", "LRV", "AAE"});
    return s;
}

// Adding an extension here makes its files stop counting by default, while an extension in none of
// the tables counts as unknown.
const QSet<QString>& notMediaExtensions() {
    static const QSet<QString> s =
        setOf({"BIN",  "IND",   "CTG", "CPI", "MPL", "BDM",  "TID",  "TDT", "DAT", "LOG",     "TXT",  "INI",
               "CFG",  "CONF",  "IDX", "GIS", "DB",  "SYS",  "FW",   "FIR", "UPD", "DSC",     "SMI",  "BIM",
               "PPN",  "BNP",   "INP", "INT", "MIF", "RTN",  "RMD",  "SIDECAR", "CDL", "ALE", "CIF",  "HPRJ",
               "ZDT",  "NDF",   "MOFF", "MODD", "JSON", "PLIST", "HTM", "HTML", "URL", "LNK",  "EXE",  "DLL",
               "INF",  "ICO",   "PDF", "CSV", "CUBE", "LUT", "MD",  "RTF", "DOC", "DOCX"});
    return s;
}

const QSet<QString>& binFolders() {
    static const QSet<QString> s =
        setOf({"$RECYCLE.BIN", "RECYCLER", "RECYCLED", "SYSTEM VOLUME INFORMATION", "LOST.DIR"});
    return s;
}

const QSet<QString>& sonyIndexFiles() {
    static const QSet<QString> s = setOf({"MEDIAPRO.XML", "CUEUP.XML", "DISCMETA.XML", "INDEX.XML"});
    return s;
}

// The root "/" is its own last component, since cutting after its slash would leave nothing.
// "DCIM/100/" gives "100", and a path without a slash is returned whole.
QString lastComponent(const QString& path) {
    const QString p = withoutTrailingSlashes(path);
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash < 0 || p.size() == 1 ? p : p.mid(slash + 1);
}

QString pathExtension(const QString& path) {
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return {};  // no dot, or a name such as ".Trashes"
    return name.mid(dot + 1);
}

QString stemOfName(const QString& path) {
    const QString name = lastComponent(path);
    const QString ext = pathExtension(name);
    // The extra 1 is the dot: "C0001.MP4" keeps 9 - 3 - 1 = 5 characters, "C0001". A name ending
    // in a dot has an empty extension and keeps its dot.
    return ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
}

// A bare name has no parent and gives an empty text, which callers must tell apart from "/", the
// parent of "/a".
QString parentFolder(const QString& path) {
    const QString p = withoutTrailingSlashes(path);
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash < 0) return {};
    if (slash == 0) return QStringLiteral("/");
    return p.left(slash);
}

MediaKind kind(const QString& pathOrName) {
    const QString ext = pathExtension(pathOrName).toUpper();
    if (ext.isEmpty()) return MediaKind::other;
    if (videoExtensions().contains(ext)) return MediaKind::video;
    if (photoExtensions().contains(ext)) return MediaKind::photo;
    if (audioExtensions().contains(ext)) return MediaKind::audio;
    if (sidecarExtensions().contains(ext)) return MediaKind::sidecar;
    return MediaKind::other;
}

bool isHidden(const QString& name) { return name.startsWith(u'.'); }

bool isBinFolder(const QString& name) { return binFolders().contains(name.toUpper()); }

// Compares whole texts, so a reason with anything added to it is not recognised.
bool isUnreadable(const std::optional<QString>& reason) {
    return reason && (*reason == unreadableReason || *reason == unreadableFolderReason || *reason == nameNotTextReason);
}

QString lowerStem(const QString& path) { return stemOfName(path).toLower(); }

// The table must be in lower case. The last component is tested as well, so a path whose own name
// is "Proxy" is inside too.
bool isInside(const QString& path, const QStringList& anyOf) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (anyOf.contains(part.toLower())) return true;
    }
    return false;
}

// Each list keeps the order of `paths`; decideProxies relies on this when it takes the first entry
// as the original.
QHash<QString, QStringList> byStem(const QStringList& paths) {
    QHash<QString, QStringList> out;
    for (const QString& p : paths) out[lowerStem(p)].append(p);
    return out;
}

// "DCIM/A.MP4" and "dcim/a.mov" share the key "dcim/a". A file with no folder gets a key that
// begins with the slash.
QHash<QString, QStringList> byFolderAndStem(const QStringList& paths) {
    QHash<QString, QStringList> out;
    for (const QString& p : paths) out[parentFolder(p).toLower() + u'/' + lowerStem(p)].append(p);
    return out;
}

// The full stem is always first, and decideThumbnails relies on that. With "_proxy" among the
// suffixes, "C0001_Proxy.MOV" gives "c0001_proxy" and "c0001". A stem that is nothing but a suffix
// is not cut, so no candidate made by cutting is empty. Suffixes must be in lower case.
QStringList nameCandidates(const QString& path, const QStringList& suffixes) {
    const QString stem = lowerStem(path);
    QStringList out{stem};
    for (const QString& suffix : suffixes) {
        if (stem.size() > suffix.size() && stem.endsWith(suffix)) out.append(stem.left(stem.size() - suffix.size()));
    }
    return out;
}

// The order of `names` decides, so a match on the full stem is preferred to one on a shortened
// stem.
std::optional<QString> firstListedName(const QStringList& names, const QHash<QString, QStringList>& in) {
    for (const QString& n : names) {
        if (in.contains(n)) return n;
    }
    return std::nullopt;
}

QStringList sonyRoots(const QStringList& paths) {
    QStringList roots;
    QSet<QString> seen;
    for (const QString& path : paths) {
        const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
        const qsizetype n = parts.size();
        if (n <= 1) continue;
        // The last component is the file itself and cannot be a root, and only the first three
        // folders are looked at. "PRIVATE/M4ROOT/CLIP/C0001.MP4" has n = 4, so i runs from 0 to 2
        // and finds "PRIVATE/M4ROOT" at i = 1.
        const qsizetype limit = std::min<qsizetype>(n - 1, 3);
        for (qsizetype i = 0; i < limit; ++i) {
            const QString upper = parts[i].toUpper();
            // An M4ROOT counts only at the top or directly under PRIVATE, while an XDROOT counts
            // under any folder within the limit.
            const bool root = upper == u"XDROOT" ||
                              (upper == u"M4ROOT" && (i == 0 || parts[i - 1].toUpper() == u"PRIVATE"));
            if (!root) continue;
            // The root keeps the case of the path it came from, so spellings that differ in case
            // are separate roots. decideSonyRoots needs this, because it matches paths by exact
            // prefix.
            const QString r = parts.mid(0, i + 1).join(u'/');
            if (!seen.contains(r)) {
                seen.insert(r);
                roots.append(r);
            }
        }
    }
    return roots;
}

// Works in three passes: collect the usable XML files, let each video claim the first candidate
// that exists, then drop companions claimed more than once. Each path is expected once in `paths`,
// since a clip listed twice would claim twice and lose its pair.
QHash<QString, QString> clipXML(const QStringList& paths) {
    QHash<QString, QString> xmlByLower;
    for (const QString& path : paths) {
        if (pathExtension(path).toUpper() != u"XML") continue;
        const QString name = lastComponent(path);
        if (isHidden(name) || sonyIndexFiles().contains(name.toUpper())) continue;
        bool inBin = false;
        for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
            if (isBinFolder(part)) {
                inBin = true;
                break;
            }
        }
        if (inBin) continue;
        xmlByLower.insert(path.toLower(), path);  // the last of paths differing only in case wins
    }
    if (xmlByLower.isEmpty()) return {};

    QHash<QString, QString> pairs;
    QHash<QString, int> claims;
    for (const QString& path : paths) {
        if (!videoExtensions().contains(pathExtension(path).toUpper())) continue;
        const QString folder = parentFolder(path);
        const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
        const QString stem = stemOfName(path);
        // The order is the preference: for "CLIP/C0001.MP4", "CLIP/C0001M01.XML" is tried before
        // "CLIP/C0001.XML".
        QStringList candidates{prefix + stem + QStringLiteral("M01.XML"), prefix + stem + QStringLiteral(".XML")};
        // A clip in a VIDEO folder may have its companion in the CLIP folder next to it:
        // "XDROOT/Video/A1.MXF" also tries "XDROOT/CLIP/A1.XML", whatever the case on the card.
        if (lastComponent(folder).toUpper() == u"VIDEO") {
            const QString up = parentFolder(folder);
            candidates.append((up.isEmpty() ? QString() : up + u'/') + QStringLiteral("CLIP/") + stem +
                              QStringLiteral(".XML"));
        }
        for (const QString& c : candidates) {
            auto it = xmlByLower.constFind(c.toLower());
            if (it == xmlByLower.constEnd()) continue;
            pairs.insert(path, *it);
            claims[*it] += 1;
            break;
        }
    }
    // If C0001.MP4 and C0001.MXF both claim C0001M01.XML, its count is 2 and neither keeps it.
    // This has to wait until every claim is counted. erase returns the next iterator, so the loop
    // advances by hand only when it keeps a pair.
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (claims.value(*it) != 1) it = pairs.erase(it);
        else ++it;
    }
    return pairs;
}

// The suffix must be in lower case and the extensions in upper case. "C0001S03.MP4" with "s03"
// gives "c0001"; "S03.MP4" gives nothing, as no base would remain.
std::optional<QString> sonyBase(const QString& path, const QString& suffix, const QSet<QString>& extensions) {
    if (!extensions.contains(pathExtension(path).toUpper())) return std::nullopt;
    const QString stem = lowerStem(path);
    if (stem.size() > suffix.size() && stem.endsWith(suffix)) return stem.left(stem.size() - suffix.size());
    return std::nullopt;
}

namespace {

const QString kProxyReason = QStringLiteral("Proxy (low-res preview file)");
const QString kSidecarReason = QStringLiteral("Sidecar (optional)");
const QString kNotMediaReason = QStringLiteral("Not a photo, video or audio file");
const QString kUnknownReason = QStringLiteral("Veskar doesn't know this type of file, so it counts it to be safe");
const QString kSonyListedProxy = QStringLiteral("Sony proxy (listed in MEDIAPRO.XML)");
const QString kSonyListedThumbnail = QStringLiteral("Sony thumbnail (listed in MEDIAPRO.XML)");
const QString kSonyListedClip = QStringLiteral("Sony clip (listed in MEDIAPRO.XML)");
const QString kSonyProxyName = QStringLiteral("Sony proxy (…S03.MP4)");
const QString kSonyThumbnailName = QStringLiteral("Sony thumbnail (…T01.JPG)");
const QString kThumbnailReason = QStringLiteral("Thumbnail of a clip with the same name");

const QSet<QString>& mp4Only() {
    static const QSet<QString> s{QStringLiteral("MP4")};
    return s;
}
const QSet<QString>& jpgOnly() {
    static const QSet<QString> s{QStringLiteral("JPG")};
    return s;
}

// The state shared by the steps. decideByExtension gives every path in `order` a decision, so
// later steps only replace existing ones.
class Classification {
public:
    explicit Classification(const QStringList& paths) {
        QSet<QString> seen;
        for (const QString& p : paths) {
            if (seen.contains(p)) continue;
            seen.insert(p);
            order.append(p);
            const QString lower = p.toLower();
            if (!byLower.contains(lower)) byLower.insert(lower, p);
        }
    }

    QStringList order;                 // distinct paths, in list order
    QHash<QString, QString> byLower;   // lower-cased path → first path in list order
    QHash<QString, Decision> decisions;

    // A path without a decision reads as not counting, and asking adds no entry to the map.
    bool counts(const QString& p) const { return decisions.value(p).counts; }
    // Replaces the whole decision, including any earlier reason.
    void mark(const QString& p, const QString& reason) { decisions[p] = Decision{false, reason}; }
};

// Each step of classifyCard, in its order; a later step may overrule an earlier one.

// 1. Base decision by extension.
void decideByExtension(Classification& c) {
    for (const QString& p : c.order) {
        const QString ext = pathExtension(p).toUpper();
        if (videoExtensions().contains(ext) || photoExtensions().contains(ext) || audioExtensions().contains(ext)) {
            c.decisions.insert(p, Decision{true, std::nullopt});
        } else if (sidecarExtensions().contains(ext)) {
            c.mark(p, ext == u"LRF" || ext == u"LRV" ? kProxyReason : kSidecarReason);
        } else if (notMediaExtensions().contains(ext)) {
            c.mark(p, kNotMediaReason);
        } else {
            // Files without an extension land here too, since no table holds an empty text. They
            // count until a later step says otherwise.
            c.decisions.insert(p, Decision{true, kUnknownReason});
        }
    }
}

// What a Sony root's catalogue lists: its proxies, thumbnails and clips. Its
// entries name files: one that names a folder is passed over like one that
// names nothing on the card.
void followSonyCatalogue(Classification& c, const QString& prefix, const QByteArray& bytes,
                         const QSet<QString>& folders) {
    const SonyMediaPro::Index index = SonyMediaPro::parse(bytes);
    auto found = [&](const QString& entry) -> std::optional<QString> {
        // Entries are taken as relative to the root and matched without regard to case; the path
        // returned is spelled as on the card.
        auto it = c.byLower.constFind((prefix + entry).toLower());
        if (it == c.byLower.constEnd() || folders.contains(*it)) return std::nullopt;
        return *it;
    };
    for (const QString& e : index.proxies) {
        if (auto p = found(e)) c.mark(*p, kSonyListedProxy);
    }
    for (const QString& e : index.related) {
        // Sidecars are passed over so that they keep the reason given by their extension.
        if (auto p = found(e); p && kind(*p) != MediaKind::sidecar) c.mark(*p, kSonyListedThumbnail);
    }
    // Clips come last, so a file listed both as a proxy and as a clip ends up counting. This step
    // can also make a file count again that its extension had ruled out.
    for (const QString& e : index.materials) {
        if (auto p = found(e)) c.decisions[*p] = Decision{true, kSonyListedClip};
    }
}

// 2. Sony roots: the catalogue's lists first, then the folder and name rules.
void decideSonyRoots(Classification& c, const ReadWhole& read, const QSet<QString>& folders) {
    for (const QString& root : sonyRoots(c.order)) {
        const QString prefix = root + u'/';
        const auto catalogue = c.byLower.constFind((prefix + QStringLiteral("MEDIAPRO.XML")).toLower());
        // With no reader, no catalogue or an unreadable one, the folder and name rules below work
        // alone.
        if (catalogue != c.byLower.constEnd() && read) {
            if (const std::optional<QByteArray> bytes = read(*catalogue)) followSonyCatalogue(c, prefix, *bytes, folders);
        }
        for (const QString& p : c.order) {
            // Files the catalogue has marked keep that reason. Clips it listed still count, so
            // they go through the folder and name rules as well.
            if (!p.startsWith(prefix) || !c.counts(p)) continue;
            const QString rest = p.mid(prefix.size());
            const QStringList restParts = rest.split(u'/', Qt::SkipEmptyParts);
            const QString top = restParts.isEmpty() ? QString() : restParts.first().toUpper();
            // The slash test makes sure the name is a folder: a file called "SUB" directly under
            // the root is not in a SUB folder.
            if ((top == u"SUB" || top == u"THMBNL" || top == u"GENERAL") && rest.contains(u'/')) {
                const char* word = top == u"SUB" ? "proxy" : top == u"THMBNL" ? "thumbnail" : "support";
                c.mark(p, QStringLiteral("Sony ") + QLatin1String(word) + QStringLiteral(" folder"));
            } else if (sonyBase(p, QStringLiteral("s03"), mp4Only())) {
                c.mark(p, kSonyProxyName);
            } else if (sonyBase(p, QStringLiteral("t01"), jpgOnly())) {
                c.mark(p, kSonyThumbnailName);
            }
        }
    }
}

// 4. Sony proxy and thumbnail names anywhere, when a video has the base name.
void decideSonyNames(Classification& c, const QSet<QString>& videoStems) {
    for (const QString& p : c.order) {
        if (!c.counts(p)) continue;
        // The base video may be in any folder and need not count itself: "C0001S03.MP4" is a proxy
        // as soon as some video has the stem "c0001".
        if (auto base = sonyBase(p, QStringLiteral("s03"), mp4Only()); base && videoStems.contains(*base)) {
            c.mark(p, kSonyProxyName);
        }
        if (auto base = sonyBase(p, QStringLiteral("t01"), jpgOnly()); base && videoStems.contains(*base)) {
            c.mark(p, kSonyThumbnailName);
        }
    }
}

// Calling an empty std::function would throw, so a missing callback is treated as a file without
// facts.
std::optional<VideoFacts> factsOf(const ReadVideo& video, const QString& p) {
    return video ? video(p) : std::nullopt;
}

// 5 and 6. Originals: counting videos outside proxy folders; then the proxies
// in proxy folders that are smaller versions of an original.
void decideProxies(Classification& c, const ReadVideo& video) {
    QStringList originals;
    for (const QString& p : c.order) {
        // Proxy folders are left out so that a file in one can never be taken as its own original.
        if (kind(p) == MediaKind::video && c.counts(p) && !isInside(p, proxyFolders)) originals.append(p);
    }
    const QHash<QString, QStringList> originalsByStem = byStem(originals);
    for (const QString& p : c.order) {
        if (!c.counts(p) || kind(p) != MediaKind::video || !isInside(p, proxyFolders)) continue;
        const auto name = firstListedName(nameCandidates(p, proxySuffixes), originalsByStem);
        if (!name) continue;
        // When several originals share the stem, the earliest in list order is the one compared
        // and named.
        const QString original = originalsByStem.value(*name).first();
        const QString reason = QStringLiteral("Proxy of ") + original + QStringLiteral(" (in a Proxy folder)");
        const auto mine = factsOf(video, p);
        // Without facts of its own, the folder and the matching name are enough, and the original
        // is not read.
        if (!mine) {
            c.mark(p, reason);
            continue;
        }
        const auto theirs = factsOf(video, original);
        // Missing facts of the original also settle it as a proxy. Otherwise it needs fewer pixels
        // and a length less than half a second apart: 1920×1080 (2,073,600) against 3840×2160
        // (8,294,400) is a proxy at 10.0 and 10.4 seconds, but keeps counting at 10.0 and 10.5.
        if (!theirs || (mine->pixels < theirs->pixels && std::abs(mine->duration - theirs->duration) < 0.5)) {
            c.mark(p, reason);
        }
    }
}

// A width of 640 is small and 641 is not. When the width is unknown the caller decides, because
// the steps differ in how much the name already proves.
bool smallPicture(const ReadImageWidth& imageWidth, const QString& p, bool noWidthIsSmall) {
    const std::optional<int> width = imageWidth ? imageWidth(p) : std::nullopt;
    return width ? *width <= 640 : noWidthIsSmall;
}

// 7. Thumbnails by name suffix or thumbnail folder.
void decideThumbnails(Classification& c, const QSet<QString>& videoStems, const ReadImageWidth& imageWidth) {
    for (const QString& p : c.order) {
        if (!c.counts(p)) continue;
        const QString ext = pathExtension(p).toUpper();
        if (ext != u"JPG" && ext != u"JPEG" && ext != u"PNG") continue;
        const QStringList candidates = nameCandidates(p, thumbnailSuffixes);
        bool candidate = false;
        // Starts at 1 to skip the full stem: outside a thumbnail folder only a name with a suffix
        // qualifies, such as "C0001_thumb.jpg" for the clip "c0001". Inside one, the plain
        // "C0001.JPG" is enough, which the next test allows.
        for (qsizetype i = 1; i < candidates.size() && !candidate; ++i) candidate = videoStems.contains(candidates[i]);
        if (!candidate && isInside(p, thumbnailFolders)) {
            for (const QString& n : candidates) candidate = candidate || videoStems.contains(n);
        }
        // The width is asked for only once the name fits, and an unknown width counts as small
        // here.
        if (candidate && smallPicture(imageWidth, p, true)) c.mark(p, kThumbnailReason);
    }
}

// 8. Low-res copies: same folder and name, same length, fewer pixels.
void decideLowResCopies(Classification& c, const ReadVideo& video) {
    QStringList counting;
    for (const QString& p : c.order) {
        if (c.counts(p) && kind(p) == MediaKind::video) counting.append(p);
    }
    const QHash<QString, QStringList> groups = byFolderAndStem(counting);
    QSet<QString> done;
    for (const QString& p : counting) {
        // Must be built exactly as in byFolderAndStem, or the lookup below finds no group.
        const QString key = parentFolder(p).toLower() + u'/' + lowerStem(p);
        if (done.contains(key)) continue;
        done.insert(key);
        // `groups` is const, so this lookup returns a value and inserts nothing; the reference
        // keeps that value alive.
        const QStringList& members = groups[key];
        if (members.size() < 2) continue;
        std::vector<std::pair<QString, VideoFacts>> known;
        for (const QString& m : members) {
            // Members without facts are left out of the comparison and go on counting.
            if (auto f = factsOf(video, m)) known.emplace_back(m, *f);
        }
        if (known.empty()) continue;
        size_t best = 0;
        for (size_t i = 1; i < known.size(); ++i) {
            // Strictly greater, so among equals the earliest in list order is the best.
            if (known[i].second.pixels > known[best].second.pixels) best = i;
        }
        const auto& [bestPath, bestFacts] = known[best];
        for (size_t i = 0; i < known.size(); ++i) {
            const auto& [m, f] = known[i];
            // Copies with as many pixels as the best are not low-res and go on counting, so a
            // group never loses its best file.
            if (i == best || f.pixels >= bestFacts.pixels) continue;
            if (std::abs(f.duration - bestFacts.duration) < 0.5) {
                c.mark(m, QStringLiteral("Low-res copy of ") + bestPath + QStringLiteral(" (same name and length)"));
            }
        }
    }
}

// 9. Small JPEGs with a clip's name.
void decideClipJpegs(Classification& c, const QSet<QString>& videoStems, const ReadImageWidth& imageWidth) {
    for (const QString& p : c.order) {
        if (!c.counts(p)) continue;
        const QString ext = pathExtension(p).toUpper();
        // Here the full stem must match and PNG is not included, unlike in decideThumbnails.
        if ((ext != u"JPG" && ext != u"JPEG") || !videoStems.contains(lowerStem(p))) continue;
        // An unknown width leaves the file counting: a full-size photo may share a clip's name,
        // and nothing else marks this one as a thumbnail.
        if (smallPicture(imageWidth, p, false)) c.mark(p, kThumbnailReason);
    }
}

// 10. The user's own rules, last of all.
void decideIgnored(Classification& c, const QSet<QString>& ignoreExtensions) {
    for (const QString& p : c.order) {
        if (!c.counts(p)) continue;
        const QString ext = pathExtension(p);
        // The set must hold upper-case extensions without the dot. The reason shows the extension
        // as the file spells it, and files already ruled out keep their earlier reason.
        if (ignoreExtensions.contains(ext.toUpper())) {
            c.mark(p, QStringLiteral("You chose not to count .") + ext + QStringLiteral(" files"));
        }
    }
}

}  // namespace

// Returns one decision for each distinct path; a path given twice is decided once.
QHash<QString, Decision> classifyCard(const QStringList& paths, const QSet<QString>& ignoreExtensions,
                                      const ReadWhole& read, const ReadVideo& video,
                                      const ReadImageWidth& imageWidth, const QSet<QString>& folders) {
    Classification c(paths);
    decideByExtension(c);
    decideSonyRoots(c, read, folders);
    // 3. Stems of every video, whatever its decision.
    QSet<QString> videoStems;
    // Videos already marked as proxies or copies are included, so a thumbnail is still recognised
    // when its clip does not count.
    for (const QString& p : c.order) {
        if (kind(p) == MediaKind::video) videoStems.insert(lowerStem(p));
    }
    decideSonyNames(c, videoStems);
    // Runs after the Sony steps so that proxies found by name are not taken as originals.
    decideProxies(c, video);
    decideThumbnails(c, videoStems, imageWidth);
    decideLowResCopies(c, video);
    decideClipJpegs(c, videoStems, imageWidth);
    // Has to stay last: if ignored MOV files stopped counting earlier, decideProxies would not
    // find them as originals, and their MP4 proxies would count.
    decideIgnored(c, ignoreExtensions);
    return c.decisions;
}

}  // namespace MediaRules
