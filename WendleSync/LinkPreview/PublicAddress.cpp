#include "WendleSync/LinkPreview/PublicAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>

namespace wendle::LinkPreview {

namespace {

// In this order; a host ending in any of them names a machine of a local network.
constexpr std::array<const char*, 10> kPrivateHostSuffixes = {
    ".local", ".localhost", ".internal", ".lan", ".home", ".home.arpa", ".test", ".invalid", ".corp", ".intranet"};

bool publicHostIsDigits(const QString& part) {
    if (part.isEmpty()) return false;
    for (QChar c : part)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The authority of an absolute address's text as written: between "://" and
// the first "/", "?", "#" or "\". Empty when the text has no "://".
QString publicAuthorityAsWritten(const QString& text) {
    const qsizetype marker = text.indexOf(QStringLiteral("://"));
    if (marker < 0) return {};
    const qsizetype start = marker + 3;
    qsizetype end = start;
    while (end < text.size() && !QStringView(u"/?#\\").contains(text[end])) ++end;
    return text.mid(start, end - start);
}

// The host part of an authority (no user part): brackets kept around IPv6.
QString publicHostOfAuthority(const QString& authority) {
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        return close < 0 ? QString() : authority.left(close + 1);
    }
    const qsizetype colon = authority.lastIndexOf(u':');
    return colon < 0 ? authority : authority.left(colon);
}

// Four parts of digits only: each a plain decimal byte, judged by value.
bool publicDottedQuad(const QStringList& parts) {
    QByteArray bytes;
    for (const QString& part : parts) {
        if (part.size() > 3 || (part.size() > 1 && part.startsWith(u'0'))) return false;
        const int value = part.toInt();
        if (value > 255) return false;
        bytes.append(char(value));
    }
    return PublicAddress::isPublicIPv4(bytes);
}

// A host that starts with a digit: a dotted quad by value, anything that may
// read as another form of an IPv4 address refused.
bool publicNumericLookingHost(const QString& host) {
    const QStringList parts = host.split(u'.');
    if (parts.size() == 4) {
        bool allDigits = true;
        for (const QString& part : parts) allDigits = allDigits && publicHostIsDigits(part);
        if (allDigits) return publicDottedQuad(parts);
        for (const QString& part : parts)
            if (part.startsWith(QStringLiteral("0x"))) return false;
        return true;
    }
    for (const QString& part : parts) {
        if (publicHostIsDigits(part) || part.startsWith(QStringLiteral("0x"))) continue;
        // The first part that reads as a name decides: a name ends in letters.
        const QString& last = parts.last();
        for (QChar c : last)
            if (c.isLetter()) return true;
        return false;
    }
    return false;
}

// The rules on a lower-cased host without brackets.
bool publicHostByRules(const QString& host) {
    if (host.isEmpty()) return false;
    if (host.contains(u'%') || host.endsWith(u'.') || host.contains(QStringLiteral(".."))) return false;
    for (QChar c : host) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' ||
                             u == u':';
        if (!allowed) return false;
    }
    if (host.contains(u':')) {
        in6_addr address{};
        if (inet_pton(AF_INET6, host.toLatin1().constData(), &address) != 1) return false;
        return PublicAddress::isPublicIPv6(
            QByteArrayView(reinterpret_cast<const char*>(&address), qsizetype(sizeof address)));
    }
    if (host == QStringLiteral("localhost") || !host.contains(u'.')) return false;
    for (const char* suffix : kPrivateHostSuffixes)
        if (host.endsWith(QLatin1String(suffix))) return false;
    if (!host.front().isDigit()) return true;
    return publicNumericLookingHost(host);
}

}  // namespace

bool PublicAddress::isPublicWeb(const QString& address) {
    const QUrl url(address);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return false;
    const QString authority = publicAuthorityAsWritten(address);
    if (authority.isEmpty() || authority.contains(u'@') || !url.userInfo().isEmpty()) return false;
    const int port = url.port();
    if (port != -1 && port != 80 && port != 443) return false;

    QString host = publicHostOfAuthority(authority).toLower();
    if (host.isEmpty()) return false;
    const bool bracketed = host.startsWith(u'[');
    if (bracketed) host = host.mid(1, host.size() - 2);
    // What is asked for is QUrl's reading of the text: it must be the host as written.
    if (!bracketed && url.host(QUrl::FullyEncoded).toLower() != host) return false;
    return publicHostByRules(host);
}

bool PublicAddress::isPublicWeb(const QUrl& address) {
    return address.isValid() && isPublicWeb(address.toString(QUrl::FullyEncoded));
}

PublicAddress::HostAnswer PublicAddress::judgeHost(const QString& host, const Resolver& resolver) {
    QString name = host.toLower();
    if (name.startsWith(u'[')) name = name.mid(1, name.size() - 2);
    if (name.isEmpty()) return HostAnswer::notPublic;
    const Addresses addresses = resolver(name);
    if (!addresses) return HostAnswer::noAnswer;
    if (addresses->empty()) return HostAnswer::notPublic;
    for (const QByteArray& address : *addresses)
        if (!isPublicAddress(address)) return HostAnswer::notPublic;
    return HostAnswer::isPublic;
}

bool PublicAddress::resolvesPublic(const QString& host, const Resolver& resolver) {
    return judgeHost(host, resolver) == HostAnswer::isPublic;
}

PublicAddress::Resolver PublicAddress::systemResolver() {
    return [](const QString& host) -> Addresses {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        const int error = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &list);
        if (error != 0) {
            // A name that has no address is an answer; anything else is none.
            const bool noSuchName = error == EAI_NONAME || error == EAI_NODATA || error == EAI_ADDRFAMILY;
            return noSuchName ? Addresses(std::vector<QByteArray>()) : Addresses();
        }
        std::vector<QByteArray> found;
        for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
            if (!entry->ai_addr) continue;
            if (entry->ai_family == AF_INET) {
                const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
                found.emplace_back(reinterpret_cast<const char*>(&in->sin_addr), 4);
            } else if (entry->ai_family == AF_INET6) {
                const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
                found.emplace_back(reinterpret_cast<const char*>(&in6->sin6_addr), 16);
            } else {
                found.emplace_back();
            }
        }
        freeaddrinfo(list);
        return found;
    };
}

bool PublicAddress::isPublicIPv4(QByteArrayView bytes) {
    if (bytes.size() != 4) return false;
    const auto a = quint8(bytes[0]), b = quint8(bytes[1]), c = quint8(bytes[2]);
    if (a == 0 || a == 10 || a == 127 || a >= 224) return false;
    if (a == 100 && b >= 64 && b <= 127) return false;
    if (a == 169 && b == 254) return false;
    if (a == 172 && b >= 16 && b <= 31) return false;
    if (a == 192 && b == 0 && (c == 0 || c == 2)) return false;
    if (a == 192 && b == 88 && c == 99) return false;  // 6to4 relays, which pass traffic on to anywhere
    if (a == 192 && b == 168) return false;
    if (a == 198 && (b == 18 || b == 19)) return false;
    if (a == 198 && b == 51 && c == 100) return false;
    if (a == 203 && b == 0 && c == 113) return false;
    return true;
}

bool PublicAddress::isPublicIPv6(QByteArrayView bytes) {
    if (bytes.size() != 16) return false;
    const auto at = [&](int i) { return quint8(bytes[i]); };
    const auto zeroFrom = [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            if (at(i) != 0) return false;
        return true;
    };
    if (zeroFrom(0, 12)) return false;                                     // ::/96
    if (zeroFrom(0, 10) && at(10) == 0xff && at(11) == 0xff) return false;  // IPv4-mapped
    if (at(0) == 0x00 && at(1) == 0x64 && at(2) == 0xff && at(3) == 0x9b) {
        // The translators' well-known prefix (64:ff9b::/96), which an IPv6-only
        // network's name server gives every site that has only an IPv4
        // address: judged by the IPv4 address in its last four bytes. The rest
        // of 64:ff9b::/32 (translators of a network's own) is refused.
        return zeroFrom(4, 12) && isPublicIPv4(bytes.sliced(12, 4));
    }
    if (at(0) == 0x01 && zeroFrom(1, 8)) return false;  // 100::/64
    if (at(0) == 0x20 && at(1) == 0x01 && at(2) == 0x0d && at(3) == 0xb8) return false;
    // Teredo (2001::/32) tunnels to an IPv4 address hidden in the bits; refused whole.
    if (at(0) == 0x20 && at(1) == 0x01 && at(2) == 0x00 && at(3) == 0x00) return false;
    // 6to4 (2002::/16) carries an IPv4 address in bytes 2 to 5: judged by it.
    if (at(0) == 0x20 && at(1) == 0x02 && !isPublicIPv4(bytes.sliced(2, 4))) return false;
    if (at(0) == 0xfc || at(0) == 0xfd) return false;
    if (at(0) == 0xfe && at(1) >= 0x80) return false;
    if (at(0) == 0xff) return false;
    return true;
}

bool PublicAddress::isPublicAddress(QByteArrayView bytes) {
    if (bytes.size() == 4) return isPublicIPv4(bytes);
    if (bytes.size() == 16) return isPublicIPv6(bytes);
    return false;
}

}  // namespace wendle::LinkPreview
