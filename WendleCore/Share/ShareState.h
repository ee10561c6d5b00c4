#pragma once
#include "Common/Date.h"
#include "Common/JsonKit.h"
#include "WendleCore/Share/WebFingerprint.h"

#include <QString>
#include <QUrl>
#include <QUuid>
#include <array>
#include <iosfwd>
#include <optional>
#include <vector>

namespace wendle {

// What this computer keeps about a board's sharing with clients: its link, what
// the page allows, and what was last published. Dates take the form of the
// document they are in (`JsonKit::DateForm`): seconds since 2001 in the
// planning files, internet date-time text in the share service's messages.
// Every reader is strict; unknown keys are ignored.
//
// Tokens and link passwords are secrets: they leave this computer only inside
// the link address handed to the user. The test printers below write a fixed
// placeholder in their place, and no error text holds them.

// One secret part of a link address: 32 bytes from the system's secure random
// source in base64url without padding, 43 characters that need no escaping in
// a path.
namespace ShareToken {
QString make();
}

// What the client's page allows. `allowDownload` is the studio settings'
// `allowPDF`; on the wire the three are "approve", "comments" and "download".
struct ShareOptions {
    bool askToApprove = true;
    bool allowComments = true;
    bool allowDownload = false;
    std::optional<QString> password;  // as the user typed it; a secret

    ShareOptions() = default;
    ShareOptions(bool askToApprove, bool allowComments, bool allowDownload, std::optional<QString> password)
        : askToApprove(askToApprove), allowComments(allowComments), allowDownload(allowDownload),
          password(std::move(password)) {}

    bool operator==(const ShareOptions&) const = default;
    JsonKit::Json toJson() const;
    static ShareOptions fromJson(const JsonKit::Json& j);
};

// One opening of a client link. The device text is kept exactly as the
// service sent it (show it as plain text); `kind` tells the known ones.
struct ShareOpening {
    enum class Device { phone, tablet, computer };
    static constexpr JsonKit::NameTable<Device, 3> deviceNames{
        {{Device::phone, "phone"}, {Device::tablet, "tablet"}, {Device::computer, "computer"}}};
    static constexpr std::array<Device, 3> allDevices{Device::phone, Device::tablet, Device::computer};

    Date at;
    std::optional<QString> device;

    ShareOpening() = default;
    ShareOpening(Date at, std::optional<Device> device);

    // The device when its text is exactly one of the known names.
    std::optional<Device> kind() const;

    bool operator==(const ShareOpening&) const = default;
    JsonKit::Json toJson(JsonKit::DateForm form = JsonKit::DateForm::reference) const;
    static ShareOpening fromJson(const JsonKit::Json& j, JsonKit::DateForm form = JsonKit::DateForm::reference);
};

// A client's answer on the page. Name and note are kept exactly as they came
// (show them as plain text).
struct ShareReply {
    enum class Kind { approved, changes, comment };
    static constexpr JsonKit::NameTable<Kind, 3> kindNames{
        {{Kind::approved, "approved"}, {Kind::changes, "changes"}, {Kind::comment, "comment"}}};

    Kind kind = Kind::comment;
    QString name;
    QString note;
    Date at;

    ShareReply() = default;
    ShareReply(Kind kind, QString name, QString note, Date at)
        : kind(kind), name(std::move(name)), note(std::move(note)), at(at) {}

    bool operator==(const ShareReply&) const = default;
    JsonKit::Json toJson(JsonKit::DateForm form = JsonKit::DateForm::reference) const;
    static ShareReply fromJson(const JsonKit::Json& j, JsonKit::DateForm form = JsonKit::DateForm::reference);
};

// One client link. Its token is fixed for its life: a new token comes with a
// new link.
struct ShareLink {
    QUuid id;
    QString token;  // a secret
    Date created;
    std::optional<Date> revoked;
    std::vector<Date> opens;
    std::vector<ShareReply> replies;
    std::optional<std::vector<ShareOpening>> openings;
    // The share servers it has been put on (ShareServers), each noted before
    // the put; none in links written before servers were kept with them,
    // which count as being on the configured server.
    std::optional<std::vector<QUrl>> servers;

    ShareLink() = default;
    // Live, never opened, no replies, no openings.
    ShareLink(QUuid id, QString token, Date created) : id(id), token(std::move(token)), created(created) {}

    // `openings` when the service reported them (even none), otherwise one
    // opening without a device for each of `opens`.
    std::vector<ShareOpening> allOpenings() const;

    bool operator==(const ShareLink&) const = default;
    JsonKit::Json toJson(JsonKit::DateForm form = JsonKit::DateForm::reference) const;
    static ShareLink fromJson(const JsonKit::Json& j, JsonKit::DateForm form = JsonKit::DateForm::reference);
};

// A board's sharing with clients (`Board.share`).
struct ShareState {
    std::optional<ShareLink> link;
    ShareOptions options;
    std::optional<Date> published;
    std::optional<QString> sentVersion;
    std::optional<WebFingerprint> pdf;
    std::optional<QString> pdfVersion;
    std::optional<WebFingerprint> preview;

    ShareState() = default;
    explicit ShareState(ShareOptions options) : options(std::move(options)) {}

    // A link that is not switched off.
    bool isOn() const { return link && !link->revoked; }

    bool operator==(const ShareState&) const = default;
    JsonKit::Json toJson(JsonKit::DateForm form = JsonKit::DateForm::reference) const;
    static ShareState fromJson(const JsonKit::Json& j, JsonKit::DateForm form = JsonKit::DateForm::reference);
};

// Test and debug printers: every field but the secrets, which print as a
// fixed placeholder.
inline constexpr const char* kSecretPlaceholder = "<secret>";
void PrintTo(const ShareOptions& options, std::ostream* out);
void PrintTo(const ShareLink& link, std::ostream* out);
void PrintTo(const ShareState& state, std::ostream* out);

}  // namespace wendle
