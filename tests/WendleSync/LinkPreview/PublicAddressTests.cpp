/*
 * Checks which web addresses count as public at three levels: the address text or QUrl, the
 * addresses a host resolves to, and the raw address bytes. Host tests pass in resolvers with fixed
 * answers, so they need no network; one test uses the system resolver, for localhost.
 */
#include "WendleSync/LinkPreview/PublicAddress.h"

#include <gtest/gtest.h>

using wendle::LinkPreview::PublicAddress;

namespace {

struct WebCase {
    const char* address;
    bool accepted;
};

// Takes ints so that values above 127, such as 192, can be written plainly; each is cut to one
// byte, and zeros are kept as data.
QByteArray addressBytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) bytes.append(char(value));
    return bytes;
}

}  // namespace

TEST(PublicAddress, judgesAddressesByTheirTextAlone) {
    const WebCase cases[] = {
        {"http://localhost/", false},
        {"http://127.0.0.1/", false},
        {"http://10.0.0.1/", false},
        {"http://192.168.1.1/", false},
        {"http://169.254.169.254/latest/meta-data/", false},
        {"http://[::1]/", false},
        {"http://[fe80::1]/", false},
        {"http://[::ffff:8.8.8.8]/", false},
        {"http://127.1/", false},
        {"http://010.0.0.1/", false},
        {"http://0x7f.0.0.1/", false},
        {"http://1.2.3.256/", false},
        {"http://1.2.3.4.5/", false},
        {"http://2130706433/", false},
        {"http://printer/", false},
        {"http://x.local/", false},
        {"http://x.home.arpa/", false},
        {"http://example.com./", false},
        {"http://a_b.com/", false},
        {"http://example.com:8080/", false},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"http://user:pw@example.com/", false},
        {"http://[2002:7f00:1::1]/", false},  // 6to4 around 127.0.0.1
        {"http://[2001::1]/", false},          // Teredo
        {"http://192.88.99.1/", false},
        {"http://%31%32%37.0.0.1/", false},
        {"http://exämple.com/", false},
        {"https://example.com:80/", true},
        {"http://EXAMPLE.com/Path", true},
        {"https://www.example.com/a?b#c", true},
        {"http://8.8.8.8/", true},
        {"http://[2002:808:808::1]/", true},  // 6to4 around a public address
        {"http://[2606:4700::1111]/", true},
        {"http://[64:ff9b::808:808]/", true},  // 8.8.8.8 through a translator
        {"http://[64:ff9b::a00:1]/", false},   // 10.0.0.1 through a translator
    };
    // EXPECT lets the loop go on after a failure, and the streamed address tells which row failed.
    for (const WebCase& c : cases)
        EXPECT_EQ(PublicAddress::isPublicWeb(QString::fromUtf8(c.address)), c.accepted) << c.address;
}

TEST(PublicAddress, aUrlIsJudgedAsItIsAskedFor) {
    // QUrl reads "010.0.0.1" as 8.0.0.1, and that is the address a fetch of it asks for.
    EXPECT_FALSE(PublicAddress::isPublicWeb(QUrl(QStringLiteral("http://127.1/"))));
    EXPECT_FALSE(PublicAddress::isPublicWeb(QUrl(QStringLiteral("http://0x7f.0.0.1/"))));
    // A default QUrl has neither scheme nor host, and must be refused rather than pass for want of
    // anything to object to.
    EXPECT_FALSE(PublicAddress::isPublicWeb(QUrl()));
    EXPECT_TRUE(PublicAddress::isPublicWeb(QUrl(QStringLiteral("https://example.com/x"))));
}

TEST(PublicAddress, aHostIsPublicOnlyWhenEveryAddressItResolvesToIs) {
    // Builds a resolver that ignores the host and returns the given answer; the answer is captured
    // by copy, so it outlives this call.
    const auto answering = [](PublicAddress::Addresses answer) {
        return [answer](const QString&) { return answer; };
    };
    const QByteArray google = addressBytes({8, 8, 8, 8});
    const QByteArray router = addressBytes({192, 168, 0, 1});
    const QByteArray cloudflare6 = addressBytes({0x26, 0x06, 0x47, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x11});
    using Answer = PublicAddress::HostAnswer;
    using List = std::vector<QByteArray>;
    // The public address comes first, so a check that stopped at the first one would wrongly
    // accept the host.
    EXPECT_FALSE(PublicAddress::resolvesPublic(QStringLiteral("mixed.example"), answering(List{google, router})));
    // "Every address is public" holds trivially for an empty list, so this case needs its own
    // refusal.
    EXPECT_FALSE(PublicAddress::resolvesPublic(QStringLiteral("none.example"), answering(List{})));
    // An empty entry is neither 4 nor 16 bytes long, and it spoils the list even beside a public
    // address.
    EXPECT_FALSE(PublicAddress::resolvesPublic(QStringLiteral("odd.example"), answering(List{google, QByteArray()})));
    EXPECT_TRUE(PublicAddress::resolvesPublic(QStringLiteral("good.example"), answering(List{google, cloudflare6})));
    // nullopt means the lookup gave no answer, which judgeHost reports as a result of its own.
    EXPECT_EQ(PublicAddress::judgeHost(QStringLiteral("down.example"), answering(std::nullopt)), Answer::noAnswer);

    // The resolver is asked for the bare host, lower case.
    QString asked;
    // The brackets belong to URL syntax, not to the address. `asked` would stay empty if the
    // resolver were never called, so the check below also proves that a literal address goes
    // through it.
    PublicAddress::resolvesPublic(QStringLiteral("[2606:4700::1111]"), [&](const QString& host) {
        asked = host;
        return PublicAddress::Addresses(List{cloudflare6});
    });
    EXPECT_EQ(asked, QStringLiteral("2606:4700::1111"));
}

TEST(PublicAddress, theSystemResolverAnswersForThisComputer) {
    // "localhost" resolves without a network; it must never count as public.
    const PublicAddress::Addresses local = PublicAddress::systemResolver()(QStringLiteral("localhost"));
    // ASSERT stops the test here, since reading an empty optional below would be undefined.
    ASSERT_TRUE(local.has_value());
    ASSERT_FALSE(local->empty());
    EXPECT_FALSE(PublicAddress::resolvesPublic(QStringLiteral("localhost")));
    EXPECT_FALSE(PublicAddress::resolvesPublic(QStringLiteral("127.0.0.1")));
}

TEST(PublicAddress, addressesByValue) {
    EXPECT_FALSE(PublicAddress::isPublicIPv4(addressBytes({100, 64, 0, 1})));
    EXPECT_TRUE(PublicAddress::isPublicIPv4(addressBytes({100, 128, 0, 1})));
    EXPECT_FALSE(PublicAddress::isPublicIPv4(addressBytes({172, 31, 255, 255})));
    EXPECT_TRUE(PublicAddress::isPublicIPv4(addressBytes({172, 32, 0, 0})));
    EXPECT_FALSE(PublicAddress::isPublicIPv4(addressBytes({198, 19, 0, 1})));
    EXPECT_FALSE(PublicAddress::isPublicIPv4(addressBytes({224, 0, 0, 1})));
    // Three bytes are no IPv4 address, even though each matches a public one.
    EXPECT_FALSE(PublicAddress::isPublicIPv4(addressBytes({8, 8, 8})));
    // A translated address is judged by the IPv4 address it carries; a network's own translator is refused.
    EXPECT_TRUE(
        PublicAddress::isPublicIPv6(addressBytes({0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8})));
    EXPECT_FALSE(
        PublicAddress::isPublicIPv6(addressBytes({0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0, 192, 168, 1, 1})));
    EXPECT_FALSE(
        PublicAddress::isPublicIPv6(addressBytes({0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0, 127, 0, 0, 1})));
    EXPECT_FALSE(
        PublicAddress::isPublicIPv6(addressBytes({0x00, 0x64, 0xff, 0x9b, 0, 1, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8})));
    EXPECT_FALSE(PublicAddress::isPublicIPv6(addressBytes({0x01, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8})));
    EXPECT_FALSE(PublicAddress::isPublicIPv6(addressBytes({0xfd, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})));
    EXPECT_FALSE(PublicAddress::isPublicIPv6(addressBytes({0x20, 0x02, 10, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})));
    // Five bytes fit neither family; reading only the first four would give the public 8.8.8.8.
    EXPECT_FALSE(PublicAddress::isPublicAddress(addressBytes({8, 8, 8, 8, 8})));
}
