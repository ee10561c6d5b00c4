#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Board/RichText.h"
#include "WendleCore/Share/WebFingerprint.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace wendle {

// The page a client link shows: one board laid out as a single sheet of
// positioned elements, plus the pictures and videos they show. Geometry is in
// points of the board at zoom 1, measured from the page's top-left corner.
// Records write their keys in field order and leave absent optionals out; the
// readers are strict (a missing required key, a wrong type or an unknown kind
// fails the whole page; unknown keys are ignored). Writing a page that holds a
// number that is not finite fails at `JsonKit::dump`, so it is never sent.

// One row of a call-sheet table: a row name and its value.
struct ShareRow {
    QString label;
    QString text;

    ShareRow() = default;
    ShareRow(QString label, QString text) : label(std::move(label)), text(std::move(text)) {}

    bool operator==(const ShareRow&) const = default;
    JsonKit::Json toJson() const;
    static ShareRow fromJson(const JsonKit::Json& j);
};

struct ShareElement {
    enum class Kind { title, heading, box, callSheet, picture, video, card };
    static constexpr JsonKit::NameTable<Kind, 7> kindNames{{{Kind::title, "title"},
                                                            {Kind::heading, "heading"},
                                                            {Kind::box, "box"},
                                                            {Kind::callSheet, "callSheet"},
                                                            {Kind::picture, "picture"},
                                                            {Kind::video, "video"},
                                                            {Kind::card, "card"}}};

    Kind kind = Kind::box;
    double x = 0, y = 0, w = 0, h = 0;
    double z = 0;  // stacking order: 0 inside sections, the card's own value on the board
    std::optional<QString> label;
    std::optional<QString> text;  // lines separated by "\n"
    std::optional<bool> bullets;
    std::optional<std::vector<ShareRow>> rows;
    std::optional<QString> media;  // a key of the page's media
    std::optional<QString> style;  // a card's kind name
    std::optional<QString> url;
    std::optional<std::int64_t> group;  // the section's position on the page
    std::optional<QString> fill;        // colour text, or "none"
    std::optional<RichText> rich;

    ShareElement() = default;
    // `fill` and `rich` start absent.
    ShareElement(Kind kind, double x, double y, double w, double h, double z, std::optional<QString> label,
                 std::optional<QString> text, std::optional<bool> bullets, std::optional<std::vector<ShareRow>> rows,
                 std::optional<QString> media, std::optional<QString> style, std::optional<QString> url,
                 std::optional<std::int64_t> group);

    bool operator==(const ShareElement&) const = default;
    JsonKit::Json toJson() const;
    static ShareElement fromJson(const JsonKit::Json& j);
};

// A picture or video of the page, listed once under its media key.
struct ShareMedia {
    enum class Kind { picture, loop, video };
    static constexpr JsonKit::NameTable<Kind, 3> kindNames{
        {{Kind::picture, "picture"}, {Kind::loop, "loop"}, {Kind::video, "video"}}};

    Kind kind = Kind::picture;
    QString source;  // the local file; always "" in what is sent
    double aspect = 1;
    std::optional<WebFingerprint> hash;
    std::optional<WebFingerprint> posterHash;
    std::optional<PictureEdits> edits;

    ShareMedia() = default;
    // `edits` starts absent.
    ShareMedia(Kind kind, QString source, double aspect, std::optional<WebFingerprint> hash,
               std::optional<WebFingerprint> posterHash);

    // The media key of a video: "v:" and the first 8 bytes of the SHA-256 of
    // the path's UTF-8 bytes, in lower-case hex. The path is taken as given:
    // its composed and decomposed spellings give different keys.
    static QString videoName(const QString& path);

    bool operator==(const ShareMedia&) const = default;
    JsonKit::Json toJson() const;
    static ShareMedia fromJson(const JsonKit::Json& j);
};

// The studio's logo. The page builder sets `source` (a file of the media
// store); publishing uploads it, sets `hash` and removes `source` before the
// page leaves this computer.
struct ShareLogo {
    double aspect = 1;
    std::optional<WebFingerprint> hash;
    std::optional<QString> source;

    ShareLogo() = default;
    ShareLogo(double aspect, std::optional<WebFingerprint> hash, std::optional<QString> source)
        : aspect(aspect), hash(std::move(hash)), source(std::move(source)) {}

    bool operator==(const ShareLogo&) const = default;
    JsonKit::Json toJson() const;
    static ShareLogo fromJson(const JsonKit::Json& j);
};

using ShareMediaTable = std::map<QString, ShareMedia>;

// Media entries by key; every entry keeps its key, kind, aspect, fingerprints
// and edits, and its `source` becomes "".
ShareMediaTable withoutSources(const ShareMediaTable& media);
JsonKit::Json mediaTableJson(const ShareMediaTable& media);
ShareMediaTable readMediaTable(const JsonKit::Json& j);

struct ShareSnapshot {
    static constexpr std::int64_t currentVersion = 1;

    std::int64_t version = currentVersion;
    QUuid boardID;
    QString title;
    QString client;
    QString studio;
    double width = 0;
    double height = 0;
    std::vector<ShareElement> elements;
    ShareMediaTable media;
    std::optional<WebFingerprint> pdf;
    std::optional<QString> backdrop;  // colour text
    std::optional<bool> dark;
    std::optional<WebFingerprint> preview;
    std::optional<ShareLogo> logo;
    std::optional<bool> hideStudio;

    ShareSnapshot() = default;
    // Version 1; pdf, backdrop, dark, preview, logo and hideStudio absent.
    ShareSnapshot(QUuid boardID, QString title, QString client, QString studio, double width, double height,
                  std::vector<ShareElement> elements, ShareMediaTable media);

    // The copy sent to the service: every media source "", all else unchanged
    // (the logo's source is removed by publishing, not here).
    ShareSnapshot forServer() const;

    bool operator==(const ShareSnapshot&) const = default;
    JsonKit::Json toJson() const;
    static ShareSnapshot fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
