#pragma once
#include "WendleSync/ShareServer.h"
#include "WendleSync/ShareSetting.h"

#include <QSettings>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

namespace wendle {

class ShareServer;

// Which share server the planning area talks to, and which addresses a share
// client may reach. No server is built in: the user's settings name it under
// "shareServer" (an https address, a host, no port, no path); while none is
// set, sharing is off and every call is refused before anything is sent.
namespace WendleSync {

inline constexpr const char* kServerKey = "shareServer";
inline constexpr const char* kTestServerKey = "shareTestServer";
inline constexpr const char* kTestKeyKey = "shareTestKey";
inline constexpr int kLocalPort = 8787;
// The most seconds one call to the share server may take (a whole number from
// 1 to a day); unset or anything else: ShareServer::kCallDeadlineMs.
inline constexpr const char* kCallDeadlineKey = "shareCallDeadline";

// The live share service from the settings: https, a host, no port, no path,
// no user or password; anything else counts as unset.
std::optional<QUrl> server(const QSettings& settings);
// The same from the text kept under "shareServer".
std::optional<QUrl> server(const QString& text);
// The address as a share server's: https, a host, no port, no path, no user
// or password, cleaned to its scheme and host; none for anything else.
std::optional<QUrl> serverAddress(const QUrl& url);
// A development share server on this computer: http://127.0.0.1:8787.
QUrl localServer();
inline constexpr bool isOnline = true;

// The URL's host, lower-cased, is 127.0.0.1, localhost, ::1 or [::1].
bool isThisComputer(const QUrl& url);

// A test share server from the settings: "shareTestServer" an https address
// with a host, "shareTestKey" at least 32 characters. Neither is ever logged.
struct TestServer {
    QUrl url;
    QString key;
};
std::optional<TestServer> testServer(const QSettings& settings);

// This computer (any scheme, any port), or an https address on the configured
// server's host with no port written.
bool mayReach(const QUrl& url, const QSettings& settings);

// A client of the configured service (sharing off while none is configured),
// over the network with the system's authorities, its reach rule reading the
// same settings file at every call, each call ending at the settings' deadline.
ShareServer shareServer(const QSettings& settings);
int callDeadlineMs(const QSettings& settings);
// The same from the value kept under "shareCallDeadline".
int callDeadlineMs(const QVariant& kept);
// The same from what the setting holds in memory: neither making it nor its
// reach rule waits on the disk once the setting was read.
ShareServer shareServer(const ShareSetting& setting);

// http://<Wi-Fi address>:8787, for phones on the same network as a development
// server; none without such an address.
std::optional<QUrl> testLinkBase();

// One IPv4 interface as the system lists it.
struct Interface {
    QString name;
    bool ipv4 = false;
    bool up = false;
    bool loopback = false;
    QString address;  // numeric host text; empty when it has none
};
// The interfaces of this computer in the system's order (getifaddrs).
std::vector<Interface> interfaces();
// The chosen address: of the up, non-loopback IPv4 interfaces with a private
// address, the first wireless one (wl*), else the first wired one (en*, eth*).
std::optional<QString> pickWifiAddress(const std::vector<Interface>& list);
std::optional<QString> wifiAddress();

// Dotted text whose numeric pieces are exactly four, in 10/8, 172.16/12 or
// 192.168/16.
bool isHomeNetwork(const QString& text);

}  // namespace WendleSync
}  // namespace wendle
