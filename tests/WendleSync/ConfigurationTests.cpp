/*
 * Pins how stored settings and raw address texts turn into decisions about sharing: which server
 * is accepted, which URLs may be reached, and which local address is picked. Cases that depend on
 * settings write them to a fresh ini file through Settings and pass its QSettings to the WS
 * functions, so no case sees another's values. Most tests walk a table of inputs and wanted
 * answers, with SCOPED_TRACE naming the row that fails. The last test also asks the machine's real
 * network interfaces, so its checks there hold only if something is found.
 */
#include "WendleSync/ShareServer.h"
#include "WendleSync/WendleSync.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wendle;
namespace WS = wendle::WendleSync;

namespace {

// A settings file of the test's own, never the user's.
struct Settings {
    // Must stay above `settings`: members are built in this order and destroyed in reverse, so the
    // folder exists before the ini path is made and goes only after QSettings has closed.
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    // Writes the value through to the ini file at once and returns the object, so calls can be
    // chained.
    Settings& set(const char* key, const QVariant& value) {
        settings.setValue(QLatin1String(key), value);
        settings.sync();
        return *this;
    }
};

}  // namespace

TEST(ShareConfiguration, TheServerIsASettingWithHttpsAndAHostOnly) {
    struct Row {
        const char* value;
        const char* want;  // nullptr: unset
    };
    // The host comes back in lower case and a lone trailing slash is dropped, but a port is
    // refused even when it is the https default, 443.
    for (const Row& row : {Row{"https://share.example", "https://share.example"},
                           Row{"https://Share.Example/", "https://share.example"}, Row{"http://share.example", nullptr},
                           Row{"https://share.example:443", nullptr}, Row{"https://share.example/api", nullptr},
                           Row{"https://user:pw@share.example", nullptr}, Row{"https://", nullptr},
                           Row{"share.example", nullptr}, Row{"", nullptr}}) {
        SCOPED_TRACE(row.value);
        Settings s;
        s.set(WS::kServerKey, QString::fromLatin1(row.value));
        const auto server = WS::server(s.settings);
        // An absent server and a null `want` both become "unset", so one comparison covers
        // accepted and refused rows.
        EXPECT_EQ(server ? server->toString().toStdString() : std::string("unset"), row.want ? row.want : "unset");
    }
}

// Without a configured server every call is refused before anything is sent.
TEST(ShareConfiguration, NoServerMeansSharingIsOff) {
    Settings s;
    const ShareServer client = WS::shareServer(s.settings);
    EXPECT_FALSE(client.online());
    EXPECT_TRUE(client.realNetwork());
    EXPECT_THROW(client.revoke(QUuid::createUuid()), ShareServer::Problem);

    s.set(WS::kServerKey, QStringLiteral("https://share.example"));
    // A second client is built once the setting is stored; nothing here says whether the first
    // would notice the change.
    const ShareServer on = WS::shareServer(s.settings);
    EXPECT_TRUE(on.online());
    EXPECT_EQ(on.base(), QUrl(QStringLiteral("https://share.example")));
    EXPECT_FALSE(on.linkBase());
}

// The two answers are separate: this computer is reachable over plain http on any port, while
// another host must match the configured server.
TEST(ShareConfiguration, ThisComputerAndReachableAddresses) {
    Settings s;
    s.set(WS::kServerKey, QStringLiteral("https://share.example"));
    struct Row {
        const char* url;
        bool thisComputer, reach;
    };
    for (const Row& row : {
             Row{"http://LocalHost:8787/x", true, true},
             Row{"http://127.0.0.1:9999", true, true},
             Row{"http://[::1]:8787", true, true},
             Row{"http://127.0.0.2", false, false},
             Row{"http://localhost.", false, false},
             Row{"https://share.example", false, true},
             Row{"https://SHARE.EXAMPLE/api", false, true},
             Row{"https://share.example:443", false, false},
             Row{"http://share.example", false, false},
             Row{"https://other.example", false, false},
             Row{"file:///tmp/x", false, false},
         }) {
        SCOPED_TRACE(row.url);
        const QUrl url(QString::fromLatin1(row.url));
        EXPECT_EQ(WS::isThisComputer(url), row.thisComputer);
        EXPECT_EQ(WS::mayReach(url, s.settings), row.reach);
    }
    Settings none;
    // The same URL that passed above is refused once no server is configured.
    EXPECT_FALSE(WS::mayReach(QUrl(QStringLiteral("https://share.example")), none.settings));
}

TEST(ShareConfiguration, TestServerNeedsHttpsAHostAndALongKey) {
    const QString key32(32, u'k');
    struct Row {
        // QVariant lets a row leave a setting out altogether: an invalid one is never stored.
        QVariant url, key;
        bool accepted;
    };
    // The key needs 32 characters: 31 are refused, while 16 é and 16 k make exactly 32 and pass,
    // though they take 48 bytes in UTF-8.
    for (const Row& row : {Row{"https://test.example", key32, true}, Row{"http://test.example", key32, false},
                           Row{"HTTPS://test.example", key32, true},  // a URL's scheme is read in lower case
                           Row{"https:///path", key32, false}, Row{"https://test.example", QString(31, u'k'), false},
                           Row{"https://test.example", QString(16, QChar(0x00e9)) + QString(16, u'k'), true},
                           Row{"https://test.example", QVariant(), false}, Row{QVariant(), key32, false}}) {
        SCOPED_TRACE(row.url.toString().toStdString());
        Settings s;
        if (row.url.isValid()) s.set(WS::kTestServerKey, row.url);
        if (row.key.isValid()) s.set(WS::kTestKeyKey, row.key);
        const auto test = WS::testServer(s.settings);
        EXPECT_EQ(test.has_value(), row.accepted);
        if (test) {
            EXPECT_EQ(test->key, row.key.toString());
        }
    }
}

TEST(ShareConfiguration, HomeNetworksAndTheWifiAddress) {
    struct Row {
        const char* text;
        bool home;
    };
    // 172.31 is the last home block of its range, so 172.32 and 172.15 fall outside. Three parts
    // are too few, but the rows with a letter or an empty part among four numbers count as home,
    // so a stricter parser would fail here.
    for (const Row& row : {Row{"172.31.0.1", true}, Row{"172.32.0.1", false}, Row{"172.15.0.1", false},
                           Row{"192.168.0.1", true}, Row{"192.169.0.1", false}, Row{"10.0.0", false},
                           Row{"10.a.0.0.1", true}, Row{"10.0.0.1", true}, Row{"8.8.8.8", false}, Row{"", false},
                           Row{"10..0.0.1", true}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(WS::isHomeNetwork(QString::fromLatin1(row.text)), row.home);
    }

    using I = WS::Interface;
    const I lo{"lo", true, true, true, "127.0.0.1"};
    const I eth{"eth0", true, true, false, "192.168.1.5"};
    const I enp{"enp3s0", true, true, false, "10.0.0.7"};
    const I wifi{"wlp2s0", true, true, false, "192.168.1.20"};
    const I publicWifi{"wlan0", true, true, false, "81.2.69.160"};
    // Its address is a home one, so the bridge case below shows that the choice doesn't rest on
    // the address alone.
    const I bridge{"br0", true, true, false, "192.168.7.1"};
    // `down` and `six` have wireless names but each lacks a flag the usable ones carry, so {down,
    // six, enp} falls through to the wired 10.0.0.7.
    const I down{"wlan1", true, false, false, "192.168.9.9"};
    const I six{"wlan2", false, true, false, ""};
    struct Pick {
        std::vector<I> list;
        std::optional<QString> want;
    };
    for (const Pick& p : std::vector<Pick>{
             {{lo, eth, wifi}, "192.168.1.20"},        // wireless first, wherever it stands
             {{lo, enp, eth}, "10.0.0.7"},             // else the first wired one
             {{publicWifi, eth}, "192.168.1.5"},       // a public address is skipped
             {{bridge, lo}, std::nullopt},             // a bridge is never chosen
             {{down, six, enp}, "10.0.0.7"},
             {{}, std::nullopt},
         }) {
        EXPECT_EQ(WS::pickWifiAddress(p.list), p.want);
    }
    // The live list must at least not crash, and anything it picks is private.
    if (auto mine = WS::wifiAddress()) {
        EXPECT_TRUE(WS::isHomeNetwork(*mine));
    }
    // Absent is accepted, as it is for the address above; only the port is fixed, the same one
    // localServer uses.
    if (auto base = WS::testLinkBase()) {
        EXPECT_EQ(base->port(), 8787);
    }
    EXPECT_EQ(WS::localServer().toString(), "http://127.0.0.1:8787");
}
