#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace wendle::LinkPreview {

// Whether an address leads to the public web and not to this computer, the
// user's own network, a router, a printer or a cloud's metadata service.
// Addresses come from boards, maybe someone else's: every page, redirect and
// picture a preview fetches is judged here, and every connection is judged
// again by its address as it is opened (`PreviewTransfer`).
class PublicAddress {
public:
    // A host's addresses, each 4 bytes (IPv4) or 16 (IPv6); an address of any
    // other family is an empty array. No value: the look-up got no answer (no
    // network, a name server that did not reply), as against an empty list,
    // the name has no address.
    using Addresses = std::optional<std::vector<QByteArray>>;
    using Resolver = std::function<Addresses(const QString& host)>;

    // The text of an address alone, no network: http or https, no user name or
    // password, no port but 80 or 443, and a host that is a public name (not a
    // bare word, none of the private suffixes, ASCII letters, digits, "." and
    // "-" only) or a public IPv4 or IPv6 address written the plain way. The
    // short, octal, hexadecimal and one-number forms of IPv4 are refused
    // outright. The text is judged as written, before any rewriting by QUrl.
    static bool isPublicWeb(const QString& address);
    // The address as QUrl writes it out, which is what a fetch asks for.
    static bool isPublicWeb(const QUrl& address);

    enum class HostAnswer { isPublic, notPublic, noAnswer };
    // Resolves the host (brackets of an IPv6 literal dropped) and judges every
    // address it gives: public only when there is at least one and all are.
    static HostAnswer judgeHost(const QString& host, const Resolver& resolver);
    static bool resolvesPublic(const QString& host, const Resolver& resolver = systemResolver());

    // The system's resolver (getaddrinfo, stream sockets, any family).
    static Resolver systemResolver();

    // Addresses by value; an array of the wrong length is not public.
    static bool isPublicIPv4(QByteArrayView bytes);
    static bool isPublicIPv6(QByteArrayView bytes);
    // 4 bytes by the IPv4 table, 16 by the IPv6 table, anything else refused.
    static bool isPublicAddress(QByteArrayView bytes);
};

}  // namespace wendle::LinkPreview
