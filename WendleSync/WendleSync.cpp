/*
 * Turns the settings into the address, reach rule and deadline a ShareServer client is made with,
 * and finds this computer's address on the home network. The live server's text passes through
 * serverAddress when a client is made and again whenever its reach rule is asked, so the rule does
 * not rest on the address the client started with. Unset or unusable values come out as none, a
 * default deadline or a client with sharing off, not as an error. Separately, interfaces feeds
 * pickWifiAddress, whose choice testLinkBase puts into a link.
 */
#include "WendleSync/WendleSync.h"

#include <QStringList>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

namespace wendle::WendleSync {

std::optional<QUrl> server(const QSettings& settings) { return server(settings.value(QLatin1String(kServerKey)).toString()); }

std::optional<QUrl> server(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    // Strict parsing makes malformed text an invalid URL instead of a repaired one, and
    // serverAddress then turns it down.
    return serverAddress(QUrl(text, QUrl::StrictMode));
}

std::optional<QUrl> serverAddress(const QUrl& url) {
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || url.port() != -1 ||
        !url.userInfo().isEmpty() || !(url.path().isEmpty() || url.path() == u"/") || url.hasQuery() ||
        url.hasFragment())
        return std::nullopt;
    QUrl clean;
    clean.setScheme(QStringLiteral("https"));
    clean.setHost(url.host());
    return clean;
}

QUrl localServer() {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(kLocalPort);
    return url;
}

bool isThisComputer(const QUrl& url) {
    // QUrl keeps an IPv6 host without its brackets; both forms are listed.
    const QString host = url.host().toLower();
    return host == u"127.0.0.1" || host == u"localhost" || host == u"::1" || host == u"[::1]";
}

std::optional<TestServer> testServer(const QSettings& settings) {
    const QVariant address = settings.value(QLatin1String(kTestServerKey));
    if (!address.isValid()) return std::nullopt;
    const QUrl url(address.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) return std::nullopt;
    const QVariant key = settings.value(QLatin1String(kTestKeyKey));
    if (!key.isValid()) return std::nullopt;
    const QString text = key.toString();
    // Counts code points, not UTF-16 units: 16 characters outside the basic plane have a QString
    // size of 32 but count as 16 here.
    if (text.toUcs4().size() < 32) return std::nullopt;
    return TestServer{url, text};
}

namespace {

bool mayReachBeside(const QUrl& url, const std::optional<QUrl>& live) {
    // Comes before the https and live checks, so a local server is reachable over http even while
    // no live one is set.
    if (isThisComputer(url)) return true;
    const QString host = url.host().toLower();
    if (host.isEmpty() || url.scheme() != u"https") return false;
    // The hosts must be equal as a whole: with example.org configured, a.example.org is refused.
    if (!live || live->host().toLower() != host) return false;
    return url.port() == -1;
}

}  // namespace

bool mayReach(const QUrl& url, const QSettings& settings) { return mayReachBeside(url, server(settings)); }

int callDeadlineMs(const QSettings& settings) { return callDeadlineMs(settings.value(QLatin1String(kCallDeadlineKey))); }

int callDeadlineMs(const QVariant& kept) {
    bool whole = false;
    const int seconds = kept.toString().toInt(&whole);
    // An unset value reads as empty text, fails toInt and gets the default, as do "0" and "1.5";
    // "90" gives 90000. The limit of a day also keeps the product, at most 86,400,000, within an
    // int.
    if (!whole || seconds < 1 || seconds > 24 * 60 * 60) return ShareServer::kCallDeadlineMs;
    return seconds * 1000;
}

ShareServer shareServer(const QSettings& settings) {
    const auto live = server(settings);
    const QString file = settings.fileName();
    const QSettings::Format format = settings.format();
    ShareServer::Network network;
    // Captures the file name and format rather than `settings`, which may be gone when the rule is
    // asked. Opening the file anew means that once another host is configured, a client made
    // earlier is refused its old one.
    network.mayReach = [file, format](const QUrl& url) {
        const QSettings now(file, format);
        return mayReach(url, now);
    };
    network.deadlineMs = callDeadlineMs(settings);
    return ShareServer(live.value_or(QUrl()), isOnline && live.has_value(), std::move(network));
}

ShareServer shareServer(const ShareSetting& setting) {
    const auto live = server(setting.address());
    ShareServer::Network network;
    // The rule keeps its own copy of `setting`, so it does not depend on the caller's reference
    // staying alive.
    network.mayReach = [setting](const QUrl& url) { return mayReachBeside(url, server(setting.address())); };
    network.deadlineMs = setting.deadlineMs();
    return ShareServer(live.value_or(QUrl()), isOnline && live.has_value(), std::move(network));
}

std::optional<QUrl> testLinkBase() {
    const auto address = wifiAddress();
    if (!address) return std::nullopt;
    const int port = localServer().port() == -1 ? kLocalPort : localServer().port();
    const QUrl url(QStringLiteral("http://%1:%2").arg(*address).arg(port));
    if (!url.isValid()) return std::nullopt;
    return url;
}

std::vector<Interface> interfaces() {
    std::vector<Interface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        Interface one;
        one.name = QString::fromLocal8Bit(i->ifa_name ? i->ifa_name : "");
        // The system may list an entry without an address, so the pointer is tested before its
        // family is read.
        one.ipv4 = i->ifa_addr && i->ifa_addr->sa_family == AF_INET;
        one.up = (i->ifa_flags & IFF_UP) != 0;
        one.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        if (one.ipv4) {
            char host[1025] = {};
            // Numeric output needs no name lookup. If the call fails, the address stays empty and
            // pickWifiAddress passes over the entry.
            if (getnameinfo(i->ifa_addr, sizeof(sockaddr_in), host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0)
                one.address = QString::fromLatin1(host);
        }
        out.push_back(std::move(one));
    }
    freeifaddrs(list);
    return out;
}

std::optional<QString> pickWifiAddress(const std::vector<Interface>& list) {
    std::optional<QString> wired;
    for (const Interface& i : list) {
        if (!i.ipv4 || !i.up || i.loopback || i.address.isEmpty() || !isHomeNetwork(i.address)) continue;
        if (i.name.startsWith(u"wl")) return i.address;
        if (!wired && (i.name.startsWith(u"en") || i.name.startsWith(u"eth"))) wired = i.address;
    }
    return wired;
}

std::optional<QString> wifiAddress() { return pickWifiAddress(interfaces()); }

bool isHomeNetwork(const QString& text) {
    std::vector<long long> numbers;
    for (const QString& piece : text.split(u'.', Qt::SkipEmptyParts)) {
        bool ok = false;
        const long long n = piece.toLongLong(&ok, 10);
        if (ok) numbers.push_back(n);
    }
    if (numbers.size() != 4) return false;
    return numbers[0] == 10 || (numbers[0] == 172 && numbers[1] >= 16 && numbers[1] <= 31) ||
           (numbers[0] == 192 && numbers[1] == 168);
}

}  // namespace wendle::WendleSync
