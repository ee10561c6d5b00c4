#include "WendleCore/Share/ShareState.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <ostream>

namespace wendle {

using JsonKit::DateForm;
using JsonKit::Json;
using JsonKit::optionalDate;
using JsonKit::putOptionalDate;
using JsonKit::readDates;
using JsonKit::requireDate;

QString ShareToken::make() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator* source = QRandomGenerator::system();
    for (char& b : bytes) b = static_cast<char>(source->generate64() & 0xFF);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

JsonKit::Json ShareOptions::toJson() const {
    Json j = Json::object();
    j["askToApprove"] = askToApprove;
    j["allowComments"] = allowComments;
    j["allowDownload"] = allowDownload;
    JsonKit::putOptional(j, "password", password);
    return j;
}

ShareOptions ShareOptions::fromJson(const Json& j) {
    return ShareOptions(JsonKit::require<bool>(j, "askToApprove"), JsonKit::require<bool>(j, "allowComments"),
                        JsonKit::require<bool>(j, "allowDownload"), JsonKit::optional<QString>(j, "password"));
}

ShareOpening::ShareOpening(Date at, std::optional<Device> device) : at(at) {
    if (device) this->device = QString::fromLatin1(JsonKit::nameOf(deviceNames, *device));
}

std::optional<ShareOpening::Device> ShareOpening::kind() const {
    if (!device) return std::nullopt;
    return JsonKit::fromName(deviceNames, device->toStdString());
}

JsonKit::Json ShareOpening::toJson(DateForm form) const {
    Json j = Json::object();
    j["at"] = JsonKit::date(at, form);
    JsonKit::putOptional(j, "device", device);
    return j;
}

ShareOpening ShareOpening::fromJson(const Json& j, DateForm form) {
    ShareOpening o;
    o.at = requireDate(j, "at", form);
    o.device = JsonKit::optional<QString>(j, "device");
    return o;
}

JsonKit::Json ShareReply::toJson(DateForm form) const {
    Json j = Json::object();
    j["kind"] = JsonKit::enumValue(kindNames, kind);
    j["name"] = JsonKit::text(name);
    j["note"] = JsonKit::text(note);
    j["at"] = JsonKit::date(at, form);
    return j;
}

ShareReply ShareReply::fromJson(const Json& j, DateForm form) {
    return ShareReply(JsonKit::require(j, "kind", [](const Json& v) { return JsonKit::readEnum(v, kindNames); }),
                      JsonKit::require<QString>(j, "name"), JsonKit::require<QString>(j, "note"),
                      requireDate(j, "at", form));
}

std::vector<ShareOpening> ShareLink::allOpenings() const {
    if (openings) return *openings;
    std::vector<ShareOpening> out;
    out.reserve(opens.size());
    for (Date d : opens) out.emplace_back(d, std::nullopt);
    return out;
}

JsonKit::Json ShareLink::toJson(DateForm form) const {
    Json j = Json::object();
    j["id"] = JsonKit::uuid(id);
    j["token"] = JsonKit::text(token);
    j["created"] = JsonKit::date(created, form);
    putOptionalDate(j, "revoked", revoked, form);
    j["opens"] = JsonKit::datesJson(opens, form);
    Json replyList = Json::array();
    for (const ShareReply& r : replies) replyList.push_back(r.toJson(form));
    j["replies"] = std::move(replyList);
    if (openings) {
        Json list = Json::array();
        for (const ShareOpening& o : *openings) list.push_back(o.toJson(form));
        j["openings"] = std::move(list);
    }
    return j;
}

ShareLink ShareLink::fromJson(const Json& j, DateForm form) {
    ShareLink l;
    l.id = JsonKit::require<QUuid>(j, "id");
    l.token = JsonKit::require<QString>(j, "token");
    l.created = requireDate(j, "created", form);
    l.revoked = optionalDate(j, "revoked", form);
    l.opens = JsonKit::require(j, "opens", [form](const Json& v) { return readDates(v, form); });
    l.replies = JsonKit::require(j, "replies", [form](const Json& v) {
        return JsonKit::readList(v, [form](const Json& e) { return ShareReply::fromJson(e, form); });
    });
    l.openings = JsonKit::optional(j, "openings", [form](const Json& v) {
        return JsonKit::readList(v, [form](const Json& e) { return ShareOpening::fromJson(e, form); });
    });
    return l;
}

JsonKit::Json ShareState::toJson(DateForm form) const {
    Json j = Json::object();
    if (link) j["link"] = link->toJson(form);
    j["options"] = options.toJson();
    putOptionalDate(j, "published", published, form);
    JsonKit::putOptional(j, "sentVersion", sentVersion);
    JsonKit::putOptional(j, "pdf", pdf);
    JsonKit::putOptional(j, "pdfVersion", pdfVersion);
    JsonKit::putOptional(j, "preview", preview);
    return j;
}

ShareState ShareState::fromJson(const Json& j, DateForm form) {
    ShareState s;
    s.link = JsonKit::optional(j, "link", [form](const Json& v) { return ShareLink::fromJson(v, form); });
    s.options = JsonKit::require<ShareOptions>(j, "options");
    s.published = optionalDate(j, "published", form);
    s.sentVersion = JsonKit::optional<QString>(j, "sentVersion");
    s.pdf = JsonKit::optional<WebFingerprint>(j, "pdf");
    s.pdfVersion = JsonKit::optional<QString>(j, "pdfVersion");
    s.preview = JsonKit::optional<WebFingerprint>(j, "preview");
    return s;
}

namespace {

void printDate(std::ostream& out, Date d) { out << d.sinceReference; }

template <class T, class Print>
void printOptional(std::ostream& out, const std::optional<T>& v, Print&& print) {
    if (v) print(*v);
    else out << "absent";
}

}  // namespace

void PrintTo(const ShareOptions& o, std::ostream* out) {
    *out << "ShareOptions{askToApprove: " << o.askToApprove << ", allowComments: " << o.allowComments
         << ", allowDownload: " << o.allowDownload << ", password: " << (o.password ? kSecretPlaceholder : "absent")
         << "}";
}

void PrintTo(const ShareLink& l, std::ostream* out) {
    *out << "ShareLink{id: " << l.id.toString(QUuid::WithoutBraces).toStdString() << ", token: " << kSecretPlaceholder
         << ", created: ";
    printDate(*out, l.created);
    *out << ", revoked: ";
    printOptional(*out, l.revoked, [&](Date d) { printDate(*out, d); });
    *out << ", opens: " << l.opens.size() << ", replies: " << l.replies.size() << ", openings: ";
    printOptional(*out, l.openings, [&](const auto& list) { *out << list.size(); });
    *out << "}";
}

void PrintTo(const ShareState& s, std::ostream* out) {
    *out << "ShareState{link: ";
    printOptional(*out, s.link, [&](const ShareLink& l) { PrintTo(l, out); });
    *out << ", options: ";
    PrintTo(s.options, out);
    *out << ", published: ";
    printOptional(*out, s.published, [&](Date d) { printDate(*out, d); });
    *out << ", sentVersion: " << s.sentVersion.value_or(QStringLiteral("absent")).toStdString()
         << ", pdf: " << (s.pdf ? s.pdf->text().toStdString() : "absent")
         << ", pdfVersion: " << s.pdfVersion.value_or(QStringLiteral("absent")).toStdString()
         << ", preview: " << (s.preview ? s.preview->text().toStdString() : "absent") << "}";
}

}  // namespace wendle
