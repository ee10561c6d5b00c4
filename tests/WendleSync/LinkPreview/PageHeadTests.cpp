/*
 * Checks how PageHead turns the head of an HTML page into a Found record: title, description, site
 * name and picture address. Small hand-written heads go through readHead or straight into
 * PageHead::read as bytes, and the record that comes back is compared field by field. The later
 * tests feed it oversized, broken or crowded input, where the point is that texts stay bounded and
 * the same tag still wins. Nothing is fetched, so the picture's bytes are expected to be absent
 * throughout.
 */
#include "WendleSync/LinkPreview/PageHead.h"

#include <gtest/gtest.h>

using wendle::LinkPreview::Found;
using wendle::LinkPreview::PageHead;

namespace {

// Base for relative picture addresses. Its https scheme also shows in the results:
// "//cdn.example/x.jpg" must come out as https.
const QUrl kHeadPage(QStringLiteral("https://example.com/films/one"));

Found readHead(const QString& html) { return PageHead::read(html, kHeadPage); }

// One head and what it must give. Fields left out default to nullopt and are compared too, so a
// case that names only a title also demands that no description, site or picture was found.
struct HeadCase {
    const char* what;
    QString html;
    std::optional<QString> title;
    std::optional<QString> description = std::nullopt;
    std::optional<QString> site = std::nullopt;
    std::optional<QString> picture = std::nullopt;
};

// The content goes in unescaped, so references such as &amp; reach the reader just as the case
// wrote them. A double quote in it would end the attribute early.
QString metaProperty(const char* property, const QString& content) {
    return QStringLiteral("<meta property=\"%1\" content=\"%2\">").arg(QLatin1String(property), content);
}

}  // namespace

TEST(PageHead, readsTheHeadsEdgeCases) {
    // Longer than a tag may be: the closing > lies more than 4,096 bytes after the <, so the whole
    // tag is passed over and the next one is still read.
    const QString longRun(5000, u'x');
    // In the two cases at the limit, 36 is the length of "<meta property=og:title content=Near".
    // Padding of 4095 - 36 spaces puts the > exactly 4,095 bytes after the <, and one more space
    // makes the tag too long. Changing the text before the padding means changing the 36 as well.
    const HeadCase cases[] = {
        {"entities and white space cleaned", metaProperty("og:title", QStringLiteral("  Big&nbsp;&amp;   Bold  ")),
         QStringLiteral("Big & Bold")},
        {"blank og:title gives way to twitter:title",
         metaProperty("og:title", QStringLiteral("   ")) + QStringLiteral("<meta name=twitter:title content=Tweet>"),
         QStringLiteral("Tweet")},
        {"no title metas: the title element, any case",
         QStringLiteral("<HEAD><TITLE>Foo <b>bar</b></TITLE><title>Second</title></HEAD>"), QStringLiteral("Foo bar")},
        {"a blank title element is no title", QStringLiteral("<title>  \n </title>"), std::nullopt},
        {"control characters, written or referenced, become spaces",
         metaProperty("og:title", QStringLiteral("Nul&#0;here\u0001and&#x1B;[31m&#127;red&#x85;end")),
         QStringLiteral("Nul here and [31m red end")},
        {"the marks that turn the text around are left out",
         metaProperty("og:title", QStringLiteral("Invoice\u202Egnp.exe")) +
             metaProperty("og:description", QStringLiteral("&#x2067;one&#x2069; \u200Ftwo&#8207;\u061C\u202Athree\u202C")),
         QStringLiteral("Invoicegnp.exe"), QStringLiteral("one twothree")},
        {"a title of control characters only is no title", QStringLiteral("<title>&#0;&#1;\u0002</title>"),
         std::nullopt},
        {"the first meta of a key wins whatever its case",
         QStringLiteral("<meta property='OG:Description' content='First'>"
                        "<meta property=og:description content=Second>"),
         std::nullopt, QStringLiteral("First")},
        {"property over name",
         QStringLiteral("<meta name=\"description\" property=\"og:site_name\" content=\"Site\">"), std::nullopt,
         std::nullopt, QStringLiteral("Site")},
        {"an unquoted value ends at a space", QStringLiteral("<meta property=og:title content=Hello world>"),
         QStringLiteral("Hello")},
        {"a > inside quotes ends the tag", QStringLiteral("<meta property=\"og:title\" content=\"a > b\">"),
         QStringLiteral("a")},
        {"a tag closing 4,096 bytes on is ignored",
         QStringLiteral("<meta property=og:title content=\"") + longRun + QStringLiteral("\">") +
             metaProperty("og:site_name", QStringLiteral("Seen")),
         std::nullopt, std::nullopt, QStringLiteral("Seen")},
        {"a tag closing 4,095 bytes on is read",
         QStringLiteral("<meta property=og:title content=Near") + QString(4095 - 36, u' ') + QStringLiteral(">"),
         QStringLiteral("Near")},
        {"a tag closing 4,096 bytes on is not",
         QStringLiteral("<meta property=og:title content=Near") + QString(4096 - 36, u' ') + QStringLiteral(">"),
         std::nullopt},
        {"nothing after the head",
         QStringLiteral("<head></HEAD><title>Body</title>") + metaProperty("og:title", QStringLiteral("Late")),
         std::nullopt},
        {"a root-relative picture", metaProperty("og:image", QStringLiteral("/x.jpg")), std::nullopt, std::nullopt,
         std::nullopt, QStringLiteral("https://example.com/x.jpg")},
        {"a scheme-relative picture", metaProperty("og:image", QStringLiteral("//cdn.example/x.jpg")), std::nullopt,
         std::nullopt, std::nullopt, QStringLiteral("https://cdn.example/x.jpg")},
        {"a data picture is none", metaProperty("og:image", QStringLiteral("data:image/png;base64,AAAA")),
         std::nullopt},
        {"an ftp picture is none", metaProperty("og:image", QStringLiteral("ftp://example.com/x.jpg")), std::nullopt},
        {"link rel image_src in any case",
         QStringLiteral("<link rel=\"Image_Src\" href=\"https://img.example/a.png?x=1&amp;y=2\">"), std::nullopt,
         std::nullopt, std::nullopt, QStringLiteral("https://img.example/a.png?x=1&y=2")},
        {"the secure picture first",
         metaProperty("og:image", QStringLiteral("http://a.example/1.jpg")) +
             metaProperty("og:image:secure_url", QStringLiteral("https://a.example/2.jpg")),
         std::nullopt, std::nullopt, std::nullopt, QStringLiteral("https://a.example/2.jpg")},
        {"not HTML at all", QStringLiteral("just some words & more"), std::nullopt},
    };
    for (const HeadCase& c : cases) {
        const Found found = readHead(c.html);
        EXPECT_EQ(found.title, c.title) << c.what;
        EXPECT_EQ(found.description, c.description) << c.what;
        EXPECT_EQ(found.site, c.site) << c.what;
        // Compared as text, with an absent address kept apart from an empty one, so the refused
        // data and ftp pictures must give no address at all.
        EXPECT_EQ(found.imageURL ? std::optional(found.imageURL->toString()) : std::nullopt, c.picture) << c.what;
        EXPECT_FALSE(found.image) << c.what;
    }
}

// A reference is decoded once and its result is not looked at again: "&amp;lt;" gives "&lt;", not
// "<". What names no character (a surrogate, a number above 0x10FFFF, a negative number, an
// unknown name) stays as written rather than being dropped.
TEST(PageHead, decodesReferencesOneLevel) {
    const std::pair<const char*, QString> cases[] = {
        {"&#x2014;", QStringLiteral("\u2014")},
        {"&#8212;", QStringLiteral("\u2014")},
        {"&MDASH;", QStringLiteral("\u2014")},
        {"&#xD800;", QStringLiteral("&#xD800;")},
        {"&#x110000;", QStringLiteral("&#x110000;")},
        {"&madeupname;", QStringLiteral("&madeupname;")},
        {"&amp;lt;", QStringLiteral("&lt;")},
        {"a & b; c", QStringLiteral("a & b; c")},
        {"&abcdefghij;", QStringLiteral("&abcdefghij;")},  // a body of ten is no reference
        {"&#+65;&#x1F600;", QStringLiteral("A\U0001F600")},
        {"&#-65;", QStringLiteral("&#-65;")},
        {"trailing &", QStringLiteral("trailing &")},
    };
    for (const auto& [written, decoded] : cases)
        EXPECT_EQ(PageHead::decodeEntities(QString::fromUtf8(written)), decoded) << written;
}

// Lengths count whole characters, not UTF-16 units. The 200 emoji kept are 400 units and the 400
// accented letters are 800, so a cut by units would keep too little and could split a pair.
TEST(PageHead, cutsTextsCountingWhatAReaderSees) {
    const QString emoji = QStringLiteral("\U0001F3AC");  // two UTF-16 units, one character
    const QString accented = QStringLiteral("e\u0301");    // a letter and its mark, one character
    const QString html = metaProperty("og:title", emoji.repeated(250)) +
                         metaProperty("og:description", accented.repeated(500)) +
                         metaProperty("og:site_name", QString(100, u's'));
    const Found found = readHead(html);
    ASSERT_TRUE(found.title && found.description && found.site);
    EXPECT_EQ(*found.title, emoji.repeated(200));
    EXPECT_EQ(*found.description, accented.repeated(400));
    EXPECT_EQ(*found.site, QString(80, u's'));
    // Exactly at the limit, nothing is cut.
    const Found shortOnes = readHead(metaProperty("og:title", emoji.repeated(200)));
    EXPECT_EQ(shortOnes.title, emoji.repeated(200));
}

TEST(PageHead, hostileHeadsGiveARecordOrNothing) {
    // The first \xC3 has its second byte and reads as one letter. The second is followed by the
    // closing quote, so it stands alone and is replaced by U+FFFD. The last tag is never closed.
    const QByteArray cutUtf8 = "<title>caf\xC3\xA9</title><meta name=description content=\"caf\xC3\">"
                               "<meta property=og:site_name content=\"\xE2\x82";  // ends inside a character
    // 510 quote marks of both kinds in changing order, so that where the value ends depends on how
    // the quotes are paired.
    QByteArray nestedQuotes = "<meta property=og:title content=";
    for (int i = 0; i < 255; ++i) nestedQuotes += (i % 2 ? "'\"" : "\"'");
    nestedQuotes += ">";
    // Joined from pieces because a QByteArray made from a plain literal would end at the first
    // NUL.
    const QByteArray withNuls = QByteArray("<title>a") + '\0' + "b</title><meta property=og:description content='x" +
                                '\0' + "y'>";
    const QByteArray heads[] = {
        cutUtf8,
        QByteArray(100000, '<'),
        QByteArray(100000, '<') + "meta property=og:title content=T>",
        nestedQuotes,
        withNuls,
        QByteArray(50000, '&') + ";",
        QByteArray("<title>") + QByteArray(200000, '<'),
        QByteArray("<meta") + QByteArray(100000, '='),
    };
    // Only what must hold for every head is checked here. Whether a title is found in such input
    // is left open, but one that is found has to be bounded.
    for (const QByteArray& head : heads) {
        const Found found = PageHead::read(QByteArrayView(head), kHeadPage);
        EXPECT_FALSE(found.image);
        if (found.title) {
            // Two units a character is the room a title made wholly of surrogate pairs needs.
            EXPECT_LE(found.title->size(), 2 * PageHead::kTitleLength);
        }
    }
    const Found cut = PageHead::read(QByteArrayView(cutUtf8), kHeadPage);
    EXPECT_EQ(cut.title, QStringLiteral("caf\u00e9"));
    EXPECT_EQ(cut.description, QStringLiteral("caf\uFFFD"));
    // The site's tag breaks off before its >, so it counts as no tag.
    EXPECT_FALSE(cut.site);
    const Found nul = PageHead::read(QByteArrayView(withNuls), kHeadPage);
    EXPECT_EQ(nul.title, QStringLiteral("a b"));  // read past the NUL, which a card never shows
}

// Tags crowded with attributes (about 500 each, 30,000 in the head), each nearly as long as a tag may be: the first of
// a name still wins whatever its case, wherever it stands among the others.
TEST(PageHead, tagsCrowdedWithAttributesReadAsPlainOnesDo) {
    // Gives count distinct empty attributes. Numbering in base 36 keeps names to three characters
    // at most (499 is "dv"), so 500 of them take about 3,500 bytes and the tag stays below the
    // 4,096 at which it would be ignored.
    const auto crowd = [](const char* prefix, int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i) out += ' ' + QByteArray(prefix) + QByteArray::number(i, 36) + "=''";
        return out;
    };
    QByteArray head = "<head>";
    for (int n = 0; n < 60; ++n)  // tags of no interest, each about 3,500 bytes of distinct names
        head += "<meta" + crowd("x", 500) + " name=filler" + QByteArray::number(n) + " content=x>";
    // Each name appears more than once in differing case. The first property (og:title) and the
    // first content (First) count, so this tag gives a title and neither Second nor Third turns up
    // as a description.
    head += "<meta" + crowd("a", 400) + " PROPERTY='og:title' content=\"First\"" + crowd("b", 100) +
            " property=og:description Content=Second content=Third>";
    // A later og:title in a tag of its own loses to the earlier one.
    head += "<meta property=og:title content=Later>";
    // The first rel makes this a picture link and the first href gives its address, resolved
    // against kHeadPage.
    head += "<link" + crowd("c", 500) + " REL=image_src rel=other HREF=/first.jpg href=/second.jpg>";
    head += "<meta" + crowd("d", 500) + " name=description content=x>";  // no "property": "name" is the key
    head += "<meta" + crowd("e", 500) + " itemprop=og:site_name name=application-name content=Site>";
    head += "</head>";
    const Found found = PageHead::read(QByteArrayView(head), kHeadPage);
    EXPECT_EQ(found.title, QStringLiteral("First"));
    EXPECT_EQ(found.description, QStringLiteral("x"));
    EXPECT_EQ(found.site, QStringLiteral("Site"));
    ASSERT_TRUE(found.imageURL);
    EXPECT_EQ(found.imageURL->toString(), QStringLiteral("https://example.com/first.jpg"));
}

// Letters loaded with thousands of marks (or a run of joined emoji) count as
// few characters but cost a card's layout a second or more to draw: a hostile
// title is held to a few units a character, cut between letters.
TEST(PageHead, aTitleOfLettersLoadedWithMarksStaysShort) {
    // One character to a reader, 501 UTF-16 units in the string.
    const QString loaded = QStringLiteral("a") + QString(500, QChar(0x0301));
    // The joiner ties all the emoji into a single character of 60,002 units, so counting
    // characters alone would never cut it.
    const QString joined = QStringLiteral("\U0001F468\u200D").repeated(20000) + QStringLiteral("\U0001F468");
    // Uses the title element because its text is not bound by the length limit on a tag. Inside a
    // meta's content these titles would make the tag too long to be read.
    const auto titled = [](const QString& title) { return readHead(QStringLiteral("<title>") + title + QStringLiteral("</title>")); };
    const struct {
        const char* what;
        QString title;
    } cases[] = {
        {"letters with many marks", loaded.repeated(200)},
        {"one letter with a hundred thousand marks", QStringLiteral("a") + QString(100000, QChar(0x0301))},
        {"one emoji sequence joined twenty thousand times", joined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Found found = titled(c.title);
        ASSERT_TRUE(found.title);
        EXPECT_FALSE(found.title->isEmpty());
        EXPECT_LE(found.title->size(), PageHead::kUnitsPerCharacter * PageHead::kTitleLength);
        // What is kept is the untouched beginning of the title: marks are not thinned out from the
        // middle.
        EXPECT_TRUE(c.title.startsWith(*found.title));
        // Never half a character: no surrogate pair split.
        EXPECT_FALSE(found.title->back().isHighSurrogate());
    }
    // Whole letters with their marks, as many as the room takes.
    const Found marked = titled(loaded.repeated(200));
    ASSERT_TRUE(marked.title);
    // The integer division counts the whole letters that fit. With room for 1,600 units, say,
    // three letters of 501 fit and the title has 1,503 units; the rest of the room stays unused
    // rather than holding part of a fourth letter.
    EXPECT_EQ(marked.title->size(), PageHead::kUnitsPerCharacter * PageHead::kTitleLength / loaded.size() * loaded.size());
}
