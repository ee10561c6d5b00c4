#include "WendleCore/Board/WebAddress.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

struct AddressCase {
    const char* typed;
    const char* address;  // nullptr: none
};

}  // namespace

// What the user typed or pasted, read as a web address.
TEST(WebAddress, ReadsOnlyWebAddressesFromTypedText) {
    const AddressCase cases[] = {
        {" www.example.com\n", "https://www.example.com"},
        {"http://x.com/a", "http://x.com/a"},
        {"HTTPS://Example.com/Path?q=1", "https://example.com/Path?q=1"},
        {"example.co.uk/news", "https://example.co.uk/news"},
        {"ftp://x", nullptr},
        {"ftp://files.example.com", nullptr},
        {"javascript://example.com/%0aalert(1)", nullptr},
        {"@handle", nullptr},
        {"@handle.com", nullptr},
        {"foo", nullptr},
        {"x.c", nullptr},
        {"x.\U00010428", nullptr},  // one letter, two UTF-16 units
        {"x.\U00010428\U00010429", "https://x.\U00010428\U00010429"},
        {"1.2.3.4", nullptr},
        {"a b.com", nullptr},
        {"x.co-m", nullptr},
        {"x.c0m", nullptr},
        {"", nullptr},
        {"   \n", nullptr},
        {"example.com.", "https://example.com."},
        // Characters a browser takes in a path or query and sends encoded,
        // with a scheme as without one.
        {"https://fonts.example.com/css?family=Roboto|Open+Sans", "https://fonts.example.com/css?family=Roboto%7COpen+Sans"},
        {"fonts.example.com/css?family=Roboto|Open+Sans", "https://fonts.example.com/css?family=Roboto%7COpen+Sans"},
        {"http://example.com/{id}/a^b", "http://example.com/%7Bid%7D/a%5Eb"},
        {"https://exa|mple.com/", nullptr},
    };
    for (const AddressCase& c : cases) {
        const std::optional<QUrl> read = WebAddress::from(QString::fromUtf8(c.typed));
        if (!c.address) {
            EXPECT_FALSE(read) << c.typed << " read as " << read->toString().toStdString();
        } else {
            ASSERT_TRUE(read) << c.typed;
            EXPECT_EQ(*read, QUrl(QString::fromUtf8(c.address))) << c.typed;
        }
    }
}

// A host in another script is judged on its letters and fetched by its ASCII form.
TEST(WebAddress, HostsInOtherScriptsAreFetchedByTheirAsciiForm) {
    const std::optional<QUrl> read = WebAddress::from(QStringLiteral("пример.рф/новости"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->scheme(), QStringLiteral("https"));
    EXPECT_TRUE(read->host(QUrl::EncodeUnicode).startsWith(QLatin1String("xn--"))) << read->host(QUrl::EncodeUnicode).toStdString();
    EXPECT_TRUE(WebAddress::absolute(*read).startsWith(QLatin1String("https://xn--")));
    EXPECT_EQ(WebAddress::displayHost(*read), QStringLiteral("пример.рф"));
    // The last label of digits in another script is no word.
    EXPECT_FALSE(WebAddress::from(QStringLiteral("example.١٢٣")));
}

// A host shows in its own script only when each of its labels is written in
// one (Japanese, Chinese and Korean with Latin beside them count as one);
// otherwise in its ASCII form, so that a look-alike letter from another
// script never passes for the one it imitates. A pasted link's title follows.
TEST(WebAddress, AHostMixingScriptsInALabelShowsInItsAsciiForm) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"https://www.\u0430pple.com/x", "xn--pple-43d.com"},       // a Cyrillic "а" among Latin letters
        {"https://p\u0430yp\u0430l.example.org", "xn--pypl-53dc.example.org"},
        {"https://\u03b1\u0431\u0432.gr", "xn--mxa0xd.gr"},              // Greek and Cyrillic
        {"https://\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444", "\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444"},
        {"https://\u043f\u0440\u0438\u043c\u0435\u0440.com", "\u043f\u0440\u0438\u043c\u0435\u0440.com"},  // each label in one script
        {"https://b\u00fccher-2.de", "b\u00fccher-2.de"},
        {"https://\u30c9\u30e1\u30a4\u30f3\u540d\u4f8b.jp", "\u30c9\u30e1\u30a4\u30f3\u540d\u4f8b.jp"},  // Katakana and Han
        {"https://shop\u5e97.jp", "shop\u5e97.jp"},
        {"https://\ud55c\uad6d\uc5b4\u4e2d.kr", "\ud55c\uad6d\uc5b4\u4e2d.kr"},  // Hangul and Han
        {"https://\ud55c\u3042.kr", "xn--l8jy580c.kr"},                 // Hangul and Hiragana
        {"https://Example.COM", "example.com"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        const std::optional<QUrl> read = WebAddress::from(typed);
        ASSERT_TRUE(read);
        EXPECT_EQ(WebAddress::displayHost(*read).toStdString(), c.shown);
        EXPECT_EQ(WebAddress::looksLikeWebLink(typed).value_or(QString()).toStdString(), c.shown);
    }
}

// A label all in one other script whose letters all pass for Latin ones,
// under a top-level name that reads as Latin, shows in its ASCII form; names
// with letters of their own, or under a top-level name of their script, stay.
TEST(WebAddress, AHostOfLatinLookAlikesShowsInItsAsciiForm) {
    struct Case {
        const char* typed;
        bool ascii;
    };
    const Case cases[] = {
        {"https://\u0430\u0440\u0440\u04cf\u0435.com", true},              // "аррӏе"
        {"https://www.\u0440\u0430\u0443\u0440\u0430\u04cf.com/x", true},  // "раураӏ"
        {"https://\u0410\u0420\u0420\u04cf\u0415.COM", true},              // capitals, lowered
        {"https://\u0441\u043e\u043e\u0440-24.net", true},                  // digits and a hyphen beside them
        {"https://\u0430\u0440\u0440\u04cf\u0435.\u0441\u043e\u043c", false},  // "ком" reads as no Latin name
        {"https://\u0430\u0440\u0440\u04cf\u0435.\u0441\u043e\u0440", true},  // "сор" does
        {"https://news.\u03bf\u03ba.org", true},                             // Greek "οκ"
        {"https://\u0430\u0440\u0440\u04cf\u0435.\u0440\u0444", false},   // under "рф"
        {"https://\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444", false},  // "пример.рф"
        {"https://\u044f\u043d\u0434\u0435\u043a\u0441.ru", false},       // "яндекс": я, н, д, к are its own
        {"https://\u043f\u0440\u0438\u043c\u0435\u0440.com", false},
        {"https://\u03b1\u03b8\u03b7\u03bd\u03b1.gr", false},              // "αθηνα"
        {"https://\u4f8b\u3048.jp", false},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        const std::optional<QUrl> read = WebAddress::from(typed);
        ASSERT_TRUE(read);
        const QString shown = WebAddress::displayHost(*read);
        const QString ascii = read->host(QUrl::EncodeUnicode).toLower().remove(QRegularExpression(QStringLiteral("^www\\.")));
        EXPECT_EQ(shown == ascii, c.ascii) << shown.toStdString();
        EXPECT_EQ(shown.contains(QLatin1String("xn--")), c.ascii) << shown.toStdString();
        EXPECT_EQ(WebAddress::looksLikeWebLink(typed).value_or(QString()), shown);
    }
}

// A card's address is in its detail, else its title; its host drops one "www.".
TEST(WebAddress, CardsTakeTheirAddressFromTheDetailElseTheTitle) {
    FreeCard card(QUuid::createUuid(), FreeKind::link, 0, 0);
    EXPECT_FALSE(WebAddress::of(card));
    card.title = QStringLiteral("www.WWW.Example.com");
    ASSERT_TRUE(WebAddress::of(card));
    EXPECT_EQ(WebAddress::displayHost(*WebAddress::of(card)), QStringLiteral("www.example.com"));
    card.detail = QStringLiteral("not an address");
    EXPECT_EQ(WebAddress::of(card), QUrl(QStringLiteral("https://www.WWW.Example.com")));
    card.detail = QStringLiteral("http://news.example.org/a");
    EXPECT_EQ(WebAddress::of(card), QUrl(QStringLiteral("http://news.example.org/a")));
    EXPECT_EQ(WebAddress::displayHost(QUrl(QStringLiteral("mailto:someone@example.com"))), QString());
    EXPECT_EQ(WebAddress::looksLikeWebLink(QStringLiteral("https://www.example.com/x")), QStringLiteral("example.com"));
    EXPECT_FALSE(WebAddress::looksLikeWebLink(QStringLiteral("www.example.com")));
    // A pasted link with a "|" in its query is a link all the same.
    EXPECT_EQ(WebAddress::looksLikeWebLink(QStringLiteral("https://fonts.example.com/css?family=A|B")),
              QStringLiteral("fonts.example.com"));
}

// An address by number shows its number as its host: a card holding one is
// no card without an address (its title falls back to the host).
TEST(WebAddress, AnAddressByNumberShowsItsNumberAsItsHost) {
    const AddressCase cases[] = {
        {"http://93.184.216.34/x", "93.184.216.34"},
        {"http://[2001:DB8::1]:8080/x", "2001:db8::1"},
        {"https://[::ffff:1.2.3.4]/", "::ffff:1.2.3.4"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QUrl> read = WebAddress::from(QString::fromUtf8(c.typed));
        ASSERT_TRUE(read);
        EXPECT_EQ(WebAddress::displayHost(*read).toStdString(), c.address);
        EXPECT_EQ(WebAddress::looksLikeWebLink(QString::fromUtf8(c.typed)).value_or(QString()).toStdString(), c.address);
    }
}
