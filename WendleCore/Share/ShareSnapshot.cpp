/*
 * Turns a client page and its parts into JSON and back, names videos by a hash of their path, and
 * makes the copy of the page that is meant for the service. A record's toJson and fromJson run on
 * the same constexpr field list, so keys and order are set in one place for both directions. The
 * page nests its elements, media entries and logo as records with lists of their own. On the way
 * out forServer comes before toJson, because toJson writes whatever media sources it finds.
 */
#include "WendleCore/Share/ShareSnapshot.h"

#include "Common/JsonRecord.h"

#include <QCryptographicHash>

namespace wendle {

using JsonKit::Json;

constexpr auto rowFields = JsonRecord::fields(JsonRecord::field("label", &ShareRow::label), JsonRecord::field("text", &ShareRow::text));

JsonKit::Json ShareRow::toJson() const { return JsonRecord::write(*this, rowFields); }

ShareRow ShareRow::fromJson(const Json& j) { return JsonRecord::read<ShareRow>(j, rowFields); }

ShareElement::ShareElement(Kind kind, double x, double y, double w, double h, double z, std::optional<QString> label,
                           std::optional<QString> text, std::optional<bool> bullets,
                           std::optional<std::vector<ShareRow>> rows, std::optional<QString> media,
                           std::optional<QString> style, std::optional<QString> url, std::optional<std::int64_t> group)
    : kind(kind), x(x), y(y), w(w), h(h), z(z), label(std::move(label)), text(std::move(text)), bullets(bullets),
      rows(std::move(rows)), media(std::move(media)), style(std::move(style)), url(std::move(url)), group(group) {}

// A member missing from this list is neither written nor read: after a round trip it holds its
// default, yet the defaulted operator== still compares it. A new member should be optional, as
// fill and rich are, or pages written without its key no longer read.
constexpr auto shareElementFields = JsonRecord::fields(
    JsonRecord::field("kind", &ShareElement::kind, ShareElement::kindNames),
    JsonRecord::field("x", &ShareElement::x),
    JsonRecord::field("y", &ShareElement::y),
    JsonRecord::field("w", &ShareElement::w),
    JsonRecord::field("h", &ShareElement::h),
    JsonRecord::field("z", &ShareElement::z),
    JsonRecord::field("label", &ShareElement::label),
    JsonRecord::field("text", &ShareElement::text),
    JsonRecord::field("bullets", &ShareElement::bullets),
    JsonRecord::field("rows", &ShareElement::rows),
    JsonRecord::field("media", &ShareElement::media),
    JsonRecord::field("style", &ShareElement::style),
    JsonRecord::field("url", &ShareElement::url),
    JsonRecord::field("group", &ShareElement::group),
    JsonRecord::field("fill", &ShareElement::fill),
    JsonRecord::field("rich", &ShareElement::rich));

JsonKit::Json ShareElement::toJson() const {
    return JsonRecord::write(*this, shareElementFields);
}

// Fields are read one by one, so an element whose media key has no entry in the page's table still
// reads; a lookup has to allow for that.
ShareElement ShareElement::fromJson(const Json& j) {
    return JsonRecord::read<ShareElement>(j, shareElementFields);
}

ShareMedia::ShareMedia(Kind kind, QString source, double aspect, std::optional<WebFingerprint> hash,
                       std::optional<WebFingerprint> posterHash)
    : kind(kind), source(std::move(source)), aspect(aspect), hash(std::move(hash)), posterHash(std::move(posterHash)) {}

QString ShareMedia::videoName(const QString& path) {
    // SHA-256 gives 32 bytes for a path of any length, even an empty one, so the first 8 are there
    // to take. They become 16 hex digits, which with "v:" makes a key of 18 characters.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("v:") + QString::fromLatin1(digest.first(8).toHex());
}

constexpr auto shareMediaFields = JsonRecord::fields(
    JsonRecord::field("kind", &ShareMedia::kind, ShareMedia::kindNames),
    JsonRecord::field("source", &ShareMedia::source),
    JsonRecord::field("aspect", &ShareMedia::aspect),
    JsonRecord::field("hash", &ShareMedia::hash),
    JsonRecord::field("posterHash", &ShareMedia::posterHash),
    JsonRecord::field("edits", &ShareMedia::edits));

JsonKit::Json ShareMedia::toJson() const {
    return JsonRecord::write(*this, shareMediaFields);
}

ShareMedia ShareMedia::fromJson(const Json& j) {
    return JsonRecord::read<ShareMedia>(j, shareMediaFields);
}

// Unlike ShareMedia::source, this source is optional: once removed, its key is left out of the
// JSON instead of being written as "".
constexpr auto logoFields = JsonRecord::fields(JsonRecord::field("aspect", &ShareLogo::aspect),
                                               JsonRecord::field("hash", &ShareLogo::hash),
                                               JsonRecord::field("source", &ShareLogo::source));

JsonKit::Json ShareLogo::toJson() const { return JsonRecord::write(*this, logoFields); }

ShareLogo ShareLogo::fromJson(const Json& j) { return JsonRecord::read<ShareLogo>(j, logoFields); }

ShareMediaTable withoutSources(const ShareMediaTable& media) {
    ShareMediaTable out = media;
    // The text is emptied and its key kept, since source is required and readMediaTable would
    // refuse an entry without it. The caller's table keeps its paths, as this loop works on the
    // copy.
    for (auto& [key, entry] : out) entry.source.clear();
    return out;
}

JsonKit::Json mediaTableJson(const ShareMediaTable& media) { return JsonRecord::put(media); }

ShareMediaTable readMediaTable(const Json& j) { return JsonRecord::get<ShareMediaTable>(j); }

ShareSnapshot::ShareSnapshot(QUuid boardID, QString title, QString client, QString studio, double width, double height,
                             std::vector<ShareElement> elements, ShareMediaTable media)
    : boardID(boardID), title(std::move(title)), client(std::move(client)), studio(std::move(studio)), width(width),
      height(height), elements(std::move(elements)), media(std::move(media)) {}

ShareSnapshot ShareSnapshot::forServer() const {
    ShareSnapshot copy = *this;
    copy.media = withoutSources(media);
    return copy;
}

// The members from version to media are not optional, so their keys must be present even when a
// list is empty; the rest may be missing and then read as absent. A change to the element, media
// or logo list above changes the page's JSON too.
constexpr auto shareSnapshotFields = JsonRecord::fields(
    JsonRecord::field("version", &ShareSnapshot::version),
    JsonRecord::field("boardID", &ShareSnapshot::boardID),
    JsonRecord::field("title", &ShareSnapshot::title),
    JsonRecord::field("client", &ShareSnapshot::client),
    JsonRecord::field("studio", &ShareSnapshot::studio),
    JsonRecord::field("width", &ShareSnapshot::width),
    JsonRecord::field("height", &ShareSnapshot::height),
    JsonRecord::field("elements", &ShareSnapshot::elements),
    JsonRecord::field("media", &ShareSnapshot::media),
    JsonRecord::field("pdf", &ShareSnapshot::pdf),
    JsonRecord::field("backdrop", &ShareSnapshot::backdrop),
    JsonRecord::field("dark", &ShareSnapshot::dark),
    JsonRecord::field("preview", &ShareSnapshot::preview),
    JsonRecord::field("logo", &ShareSnapshot::logo),
    JsonRecord::field("hideStudio", &ShareSnapshot::hideStudio));

JsonKit::Json ShareSnapshot::toJson() const {
    return JsonRecord::write(*this, shareSnapshotFields);
}

ShareSnapshot ShareSnapshot::fromJson(const Json& j) {
    return JsonRecord::read<ShareSnapshot>(j, shareSnapshotFields);
}

}  // namespace wendle
