/*
 * Makes the secret token of a client link, moves a board's sharing state to and from JSON, and
 * prints it for tests. A state nests its link and options, and a link its openings and replies.
 * The date form is passed along with the field list, so a document has to be read in the form it
 * was written in. The JSON carries the token and the password themselves, while the PrintTo
 * functions write a placeholder for them.
 */
#include "WendleCore/Share/ShareState.h"

#include "Common/JsonRecord.h"
#include "WendleCore/Share/ShareServers.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <ostream>

namespace wendle {

using JsonKit::DateForm;
using JsonKit::Json;

QString ShareToken::make() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator* source = QRandomGenerator::system();
    // Each byte is the low 8 bits of a draw of its own. The array starts uninitialised, so the
    // loop has to set all of it before it is encoded.
    for (char& b : bytes) b = static_cast<char>(source->generate64() & 0xFF);
    // 256 bits make 42 characters of 6 bits and one more for the last 4. Without the two options
    // the text would end in "=" and could hold a "/", which would split the path of the link
    // address.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

constexpr auto optionsFields = JsonRecord::fields(
    JsonRecord::field("askToApprove", &ShareOptions::askToApprove), JsonRecord::field("allowComments", &ShareOptions::allowComments),
    JsonRecord::field("allowDownload", &ShareOptions::allowDownload), JsonRecord::field("password", &ShareOptions::password));

JsonKit::Json ShareOptions::toJson() const { return JsonRecord::write(*this, optionsFields); }

ShareOptions ShareOptions::fromJson(const Json& j) { return JsonRecord::read<ShareOptions>(j, optionsFields); }

ShareOpening::ShareOpening(Date at, std::optional<Device> device) : at(at) {
    // The name is stored, not the enum: Device::tablet becomes "tablet", which kind() maps back. A
    // bare `device` here is the parameter, hence `this->`.
    if (device) this->device = QString::fromLatin1(JsonKit::nameOf(deviceNames, *device));
}

std::optional<ShareOpening::Device> ShareOpening::kind() const {
    if (!device) return std::nullopt;
    // A text outside the table, such as "watch", gives no device here while the stored text stays
    // as it came, so a new name from the service does not fail the reading.
    return JsonKit::fromName(deviceNames, device->toStdString());
}

constexpr auto openingFields =
    JsonRecord::fields(JsonRecord::field("at", &ShareOpening::at), JsonRecord::field("device", &ShareOpening::device));

JsonKit::Json ShareOpening::toJson(DateForm form) const { return JsonRecord::write(*this, openingFields, form); }

ShareOpening ShareOpening::fromJson(const Json& j, DateForm form) {
    return JsonRecord::read<ShareOpening>(j, openingFields, form);
}

constexpr auto replyFields = JsonRecord::fields(
    JsonRecord::field("kind", &ShareReply::kind, ShareReply::kindNames), JsonRecord::field("name", &ShareReply::name),
    JsonRecord::field("note", &ShareReply::note), JsonRecord::field("at", &ShareReply::at));

JsonKit::Json ShareReply::toJson(DateForm form) const { return JsonRecord::write(*this, replyFields, form); }

ShareReply ShareReply::fromJson(const Json& j, DateForm form) { return JsonRecord::read<ShareReply>(j, replyFields, form); }

std::vector<ShareOpening> ShareLink::allOpenings() const {
    // Tests for presence, not content: an empty list is returned as it is, even when `opens` holds
    // dates. Only when the list is absent do, say, three `opens` become three openings with no
    // device.
    if (openings) return *openings;
    std::vector<ShareOpening> out;
    out.reserve(opens.size());
    for (Date d : opens) out.emplace_back(d, std::nullopt);
    return out;
}

// `openings` and `servers` are optional, so an absent list and an empty one stay apart across a
// round trip, which allOpenings depends on. QUrl values go through the ShareServers converters,
// which store them as address texts.
constexpr auto linkFields = JsonRecord::fields(
    JsonRecord::field("id", &ShareLink::id), JsonRecord::field("token", &ShareLink::token),
    JsonRecord::field("created", &ShareLink::created), JsonRecord::field("revoked", &ShareLink::revoked),
    JsonRecord::field("opens", &ShareLink::opens), JsonRecord::field("replies", &ShareLink::replies),
    JsonRecord::field("openings", &ShareLink::openings),
    JsonRecord::field("servers", &ShareLink::servers, &ShareServers::write, &ShareServers::read));

JsonKit::Json ShareLink::toJson(DateForm form) const { return JsonRecord::write(*this, linkFields, form); }

ShareLink ShareLink::fromJson(const Json& j, DateForm form) { return JsonRecord::read<ShareLink>(j, linkFields, form); }

// `options` is not optional: a state without that key is refused, while one without `link` reads
// and isOn() is then false.
constexpr auto stateFields = JsonRecord::fields(
    JsonRecord::field("link", &ShareState::link), JsonRecord::field("options", &ShareState::options),
    JsonRecord::field("published", &ShareState::published), JsonRecord::field("sentVersion", &ShareState::sentVersion),
    JsonRecord::field("pdf", &ShareState::pdf), JsonRecord::field("pdfVersion", &ShareState::pdfVersion),
    JsonRecord::field("preview", &ShareState::preview));

JsonKit::Json ShareState::toJson(DateForm form) const { return JsonRecord::write(*this, stateFields, form); }

ShareState ShareState::fromJson(const Json& j, DateForm form) { return JsonRecord::read<ShareState>(j, stateFields, form); }

namespace {

void printDate(std::ostream& out, Date d) { out << d.sinceReference; }

// The callback gets the bare value and runs only when there is one; it decides what to show, such
// as a list's size instead of its content.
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

// Two links that differ only in their tokens print alike, so a failed comparison may show no
// difference here.
void PrintTo(const ShareLink& l, std::ostream* out) {
    *out << "ShareLink{id: " << l.id.toString(QUuid::WithoutBraces).toStdString() << ", token: " << kSecretPlaceholder
         << ", created: ";
    printDate(*out, l.created);
    *out << ", revoked: ";
    printOptional(*out, l.revoked, [&](Date d) { printDate(*out, d); });
    *out << ", opens: " << l.opens.size() << ", replies: " << l.replies.size() << ", openings: ";
    printOptional(*out, l.openings, [&](const auto& list) { *out << list.size(); });
    *out << ", servers: ";
    printOptional(*out, l.servers, [&](const auto& list) { *out << ShareServers::text(list); });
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
