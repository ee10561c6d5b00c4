#include "WendleCore/Share/ShareSnapshot.h"

#include <QCryptographicHash>

namespace wendle {

using JsonKit::Json;

JsonKit::Json ShareRow::toJson() const {
    Json j = Json::object();
    j["label"] = JsonKit::text(label);
    j["text"] = JsonKit::text(text);
    return j;
}

ShareRow ShareRow::fromJson(const Json& j) {
    return ShareRow(JsonKit::require<QString>(j, "label"), JsonKit::require<QString>(j, "text"));
}

ShareElement::ShareElement(Kind kind, double x, double y, double w, double h, double z, std::optional<QString> label,
                           std::optional<QString> text, std::optional<bool> bullets,
                           std::optional<std::vector<ShareRow>> rows, std::optional<QString> media,
                           std::optional<QString> style, std::optional<QString> url, std::optional<std::int64_t> group)
    : kind(kind), x(x), y(y), w(w), h(h), z(z), label(std::move(label)), text(std::move(text)), bullets(bullets),
      rows(std::move(rows)), media(std::move(media)), style(std::move(style)), url(std::move(url)), group(group) {}

JsonKit::Json ShareElement::toJson() const {
    Json j = Json::object();
    j["kind"] = JsonKit::enumValue(kindNames, kind);
    j["x"] = x;
    j["y"] = y;
    j["w"] = w;
    j["h"] = h;
    j["z"] = z;
    JsonKit::putOptional(j, "label", label);
    JsonKit::putOptional(j, "text", text);
    JsonKit::putOptional(j, "bullets", bullets);
    JsonKit::putOptional(j, "rows", rows);
    JsonKit::putOptional(j, "media", media);
    JsonKit::putOptional(j, "style", style);
    JsonKit::putOptional(j, "url", url);
    JsonKit::putOptional(j, "group", group);
    JsonKit::putOptional(j, "fill", fill);
    JsonKit::putOptional(j, "rich", rich);
    return j;
}

ShareElement ShareElement::fromJson(const Json& j) {
    ShareElement e;
    e.kind = JsonKit::require(j, "kind", [](const Json& v) { return JsonKit::readEnum(v, kindNames); });
    e.x = JsonKit::require<double>(j, "x");
    e.y = JsonKit::require<double>(j, "y");
    e.w = JsonKit::require<double>(j, "w");
    e.h = JsonKit::require<double>(j, "h");
    e.z = JsonKit::require<double>(j, "z");
    e.label = JsonKit::optional<QString>(j, "label");
    e.text = JsonKit::optional<QString>(j, "text");
    e.bullets = JsonKit::optional<bool>(j, "bullets");
    e.rows = JsonKit::optional<std::vector<ShareRow>>(j, "rows");
    e.media = JsonKit::optional<QString>(j, "media");
    e.style = JsonKit::optional<QString>(j, "style");
    e.url = JsonKit::optional<QString>(j, "url");
    e.group = JsonKit::optional<std::int64_t>(j, "group");
    e.fill = JsonKit::optional<QString>(j, "fill");
    e.rich = JsonKit::optional<RichText>(j, "rich");
    return e;
}

ShareMedia::ShareMedia(Kind kind, QString source, double aspect, std::optional<WebFingerprint> hash,
                       std::optional<WebFingerprint> posterHash)
    : kind(kind), source(std::move(source)), aspect(aspect), hash(std::move(hash)), posterHash(std::move(posterHash)) {}

QString ShareMedia::videoName(const QString& path) {
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("v:") + QString::fromLatin1(digest.first(8).toHex());
}

JsonKit::Json ShareMedia::toJson() const {
    Json j = Json::object();
    j["kind"] = JsonKit::enumValue(kindNames, kind);
    j["source"] = JsonKit::text(source);
    j["aspect"] = aspect;
    JsonKit::putOptional(j, "hash", hash);
    JsonKit::putOptional(j, "posterHash", posterHash);
    JsonKit::putOptional(j, "edits", edits);
    return j;
}

ShareMedia ShareMedia::fromJson(const Json& j) {
    ShareMedia m;
    m.kind = JsonKit::require(j, "kind", [](const Json& v) { return JsonKit::readEnum(v, kindNames); });
    m.source = JsonKit::require<QString>(j, "source");
    m.aspect = JsonKit::require<double>(j, "aspect");
    m.hash = JsonKit::optional<WebFingerprint>(j, "hash");
    m.posterHash = JsonKit::optional<WebFingerprint>(j, "posterHash");
    m.edits = JsonKit::optional<PictureEdits>(j, "edits");
    return m;
}

JsonKit::Json ShareLogo::toJson() const {
    Json j = Json::object();
    j["aspect"] = aspect;
    JsonKit::putOptional(j, "hash", hash);
    JsonKit::putOptional(j, "source", source);
    return j;
}

ShareLogo ShareLogo::fromJson(const Json& j) {
    return ShareLogo(JsonKit::require<double>(j, "aspect"), JsonKit::optional<WebFingerprint>(j, "hash"),
                     JsonKit::optional<QString>(j, "source"));
}

ShareMediaTable withoutSources(const ShareMediaTable& media) {
    ShareMediaTable out = media;
    for (auto& [key, entry] : out) entry.source.clear();
    return out;
}

JsonKit::Json mediaTableJson(const ShareMediaTable& media) {
    Json j = Json::object();
    for (const auto& [key, entry] : media) j[key.toStdString()] = entry.toJson();
    return j;
}

ShareMediaTable readMediaTable(const Json& j) {
    JsonKit::expectObject(j);
    ShareMediaTable out;
    for (const auto& [key, value] : j.items()) {
        try {
            out.emplace(QString::fromStdString(key), ShareMedia::fromJson(value));
        } catch (JsonKit::ReadError& e) {
            e.insideKey(key);
            throw;
        }
    }
    return out;
}

ShareSnapshot::ShareSnapshot(QUuid boardID, QString title, QString client, QString studio, double width, double height,
                             std::vector<ShareElement> elements, ShareMediaTable media)
    : boardID(boardID), title(std::move(title)), client(std::move(client)), studio(std::move(studio)), width(width),
      height(height), elements(std::move(elements)), media(std::move(media)) {}

ShareSnapshot ShareSnapshot::forServer() const {
    ShareSnapshot copy = *this;
    copy.media = withoutSources(media);
    return copy;
}

JsonKit::Json ShareSnapshot::toJson() const {
    Json j = Json::object();
    j["version"] = version;
    j["boardID"] = JsonKit::uuid(boardID);
    j["title"] = JsonKit::text(title);
    j["client"] = JsonKit::text(client);
    j["studio"] = JsonKit::text(studio);
    j["width"] = width;
    j["height"] = height;
    j["elements"] = JsonKit::put(elements);
    j["media"] = mediaTableJson(media);
    JsonKit::putOptional(j, "pdf", pdf);
    JsonKit::putOptional(j, "backdrop", backdrop);
    JsonKit::putOptional(j, "dark", dark);
    JsonKit::putOptional(j, "preview", preview);
    JsonKit::putOptional(j, "logo", logo);
    JsonKit::putOptional(j, "hideStudio", hideStudio);
    return j;
}

ShareSnapshot ShareSnapshot::fromJson(const Json& j) {
    ShareSnapshot s;
    s.version = JsonKit::require<std::int64_t>(j, "version");
    s.boardID = JsonKit::require<QUuid>(j, "boardID");
    s.title = JsonKit::require<QString>(j, "title");
    s.client = JsonKit::require<QString>(j, "client");
    s.studio = JsonKit::require<QString>(j, "studio");
    s.width = JsonKit::require<double>(j, "width");
    s.height = JsonKit::require<double>(j, "height");
    s.elements = JsonKit::require<std::vector<ShareElement>>(j, "elements");
    s.media = JsonKit::require(j, "media", readMediaTable);
    s.pdf = JsonKit::optional<WebFingerprint>(j, "pdf");
    s.backdrop = JsonKit::optional<QString>(j, "backdrop");
    s.dark = JsonKit::optional<bool>(j, "dark");
    s.preview = JsonKit::optional<WebFingerprint>(j, "preview");
    s.logo = JsonKit::optional<ShareLogo>(j, "logo");
    s.hideStudio = JsonKit::optional<bool>(j, "hideStudio");
    return s;
}

}  // namespace wendle
