/*
 * Checks how downloads are classed by extension, traced to a site by their origin addresses, and
 * listed for a folder. The first tests call the lookup functions directly. The others use a
 * fixture that writes real files into a temporary Downloads folder, dated relative to one fixed
 * moment, and then asks for the recent ones as of that same moment. The listing brings the parts
 * together: it leaves out unfinished files, sorts by time, and gives each entry its kind, site and
 * suggestion.
 */
#include "PlanFixture.h"
#include "VeskarCore/Copy/SortDownloads.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/xattr.h>

namespace {

const double kDownloadsNow = 1'750'000'000.0;  // the listing's "now", seconds since 1970
const Date now = Date::fromUnix(kDownloadsNow);

QStringList namesOf(const std::vector<SortDownloads::Download>& list) {
    QStringList out;
    for (const SortDownloads::Download& d : list) out << d.name;
    return out;
}

// A failed assertion here returns from this helper only, not from the calling test. Writing an
// extended attribute leaves the modification time alone, so it does not move a file in the
// listing.
void setOrigin(const QString& path, const char* attribute, const QByteArray& value) {
    ASSERT_EQ(::lsetxattr(path.toUtf8().constData(), attribute, value.constData(), std::size_t(value.size()), 0), 0)
        << path.toStdString();
}

struct RecentDownloads : ::testing::Test {
    QTemporaryDir home;
    // Initialised from home, so it must stay declared after it.
    QString folder = home.path() + "/Downloads";
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }
    // The age is in seconds before the fixed moment, so a negative one dates the file after it:
    // -30 gives now + 30. By default the file has one byte, because empty files are not listed.
    QString file(const QString& name, double age = 60, const QByteArray& bytes = "x") {
        writePlanFile(folder + "/" + name, bytes, kDownloadsNow - age);
        return folder + "/" + name;
    }
};

}  // namespace

TEST(DownloadKinds, ByExtensionIgnoringCase) {
    // A dot in a folder name makes no extension, while a name that is nothing but an extension
    // still has one. A compressed tar counts as other although 7z is an archive.
    const std::pair<const char*, SortDownloads::Kind> cases[] = {
        {"Track.MP3", SortDownloads::Kind::audio},        {"mix.wav", SortDownloads::Kind::audio},          {"clip.MoV", SortDownloads::Kind::video},
        {"photo.dng", SortDownloads::Kind::template_},    {"look.xmp", SortDownloads::Kind::template_},     {"grade.cube", SortDownloads::Kind::lut},
        {"font.woff2", SortDownloads::Kind::font},        {"pack.7z", SortDownloads::Kind::archive},        {"archive.tar.gz", SortDownloads::Kind::other},
        {"README", SortDownloads::Kind::other},           {"/a.b/notes", SortDownloads::Kind::other},       {"/x/y/logo.SVG", SortDownloads::Kind::image},
        {"brief.pdf", SortDownloads::Kind::other},        {"title.mogrt", SortDownloads::Kind::template_},  {".wav", SortDownloads::Kind::audio},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(SortDownloads::kind(name), expected) << name;
    EXPECT_EQ(SortDownloads::kindByExtension().size(), 48);
    EXPECT_EQ(SortDownloads::rawValue(SortDownloads::Kind::template_), "template");
    EXPECT_EQ(SortDownloads::symbol(SortDownloads::Kind::lut), "camera.filters");
    for (const SortDownloads::Source s : SortDownloads::allSources) EXPECT_EQ(SortDownloads::sourceFrom(id(s)), s);
    EXPECT_EQ(SortDownloads::sourceFrom("downloads"), std::nullopt);
    EXPECT_TRUE(SortDownloads::canBin(SortDownloads::Source::downloads));
    EXPECT_FALSE(SortDownloads::canBin(SortDownloads::Source::documents));
    EXPECT_FALSE(SortDownloads::canBin(SortDownloads::Source::desktop));
}

TEST(DownloadSites, TableIsUnambiguous) {
    const auto& rows = SortDownloads::siteDomains();
    EXPECT_EQ(rows.size(), 18u);
    EXPECT_EQ(SortDownloads::knownSites().size(), 16);
    for (const SortDownloads::SiteDomain& a : rows) {
        EXPECT_EQ(a.domain, a.domain.toLower());
        for (const SortDownloads::SiteDomain& b : rows) {
            if (&a == &b) continue;
            EXPECT_NE(a.domain, b.domain);
            // With no domain lying under another, a host can match at most one row, so the order
            // of the table cannot change the answer.
            EXPECT_FALSE(a.domain.endsWith("." + b.domain)) << a.domain.toStdString() << " under " << b.domain.toStdString();
        }
    }
    for (const QString& s : SortDownloads::audioSites()) EXPECT_TRUE(SortDownloads::knownSites().contains(s)) << s.toStdString();
}

TEST(DownloadSites, HostsTriedInOrderThenTheFirstHostsName) {
    struct Case {
        QStringList whereFrom;
        std::optional<QString> site;
    };
    // Without a table match the name comes from the label before the last one, in lower case with
    // a capital first: cdn.my-SITE.co gives My-site. Entries without a host are passed over.
    const Case cases[] = {
        {{"https://artlist.io/song/1"}, "Artlist"},
        {{"https://cdn.ARTLIST.io/x.wav"}, "Artlist"},
        {{"https://youtu.be/abc"}, "YouTube"},
        {{"https://r3---sn.googlevideo.com/v"}, "YouTube"},
        {{"https://notartlist.io/x"}, "Notartlist"},  // a suffix without its dot is another host
        {{"https://files.example.org/a", "https://www.pond5.com/item"}, "Pond5"},  // a table host anywhere wins
        {{"https://downloads.example.org/a"}, "Example"},
        {{"https://cdn.my-SITE.co/a", "not a url"}, "My-site"},
        {{"http://nas/share/a.wav"}, "nas"},  // one label: the host as it is
        {{"not a url", "mailto:someone@example.org", "file:///home/a"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SortDownloads::site(c.whereFrom), c.site) << c.whereFrom.join(" ").toStdString();
}

TEST_F(RecentDownloads, UnfinishedCompanionsHideBothNamesUntilRenamed) {
    file("mix.wav");
    file("mix.wav.crdownload");
    file("clip.mp4", 60, "");  // the empty file a browser leaves beside its .part
    file("clip.mp4.part");
    file("notes.part");
    file("notes", 120);
    // The set holds the final names, with the unfinished suffix taken off: notes.part puts notes
    // in it.
    EXPECT_EQ(SortDownloads::inProgress(folder), (QSet<QString>{"mix.wav", "clip.mp4", "notes"}));
    // Passing true lets files of kind other through, so here it is the unfinished check that keeps
    // the .part and .crdownload files out.
    EXPECT_TRUE(SortDownloads::recent(folder, 14, true, now).empty());

    // QFile::rename does not overwrite, so the older file of that name has to go first.
    ASSERT_TRUE(QFile::remove(folder + "/mix.wav"));
    ASSERT_TRUE(QFile::rename(folder + "/mix.wav.crdownload", folder + "/mix.wav"));
    EXPECT_EQ(namesOf(SortDownloads::recent(folder, 14, true, now)), QStringList{"mix.wav"});
    ASSERT_TRUE(QFile::remove(folder + "/notes.part"));
    EXPECT_EQ(namesOf(SortDownloads::recent(folder, 14, true, now)), (QStringList{"mix.wav", "notes"}));
}

TEST_F(RecentDownloads, OnlyVisibleNonEmptyRegularFilesOfTheLastDays) {
    file("edge.wav", 14 * 86400);          // exactly 14 days: listed
    file("late.wav", 14 * 86400 + 1);      // a second more: not
    file("future.wav", -30);               // modified after now: listed
    file(".hidden.wav");
    file("empty.wav", 60, "");
    QDir().mkpath(folder + "/folder.wav");
    QFile::link(folder + "/edge.wav", folder + "/link.wav");
    file("brief.pdf", 120);
    EXPECT_EQ(namesOf(SortDownloads::recent(folder, 14, false, now)), (QStringList{"future.wav", "edge.wav"}));
    EXPECT_EQ(namesOf(SortDownloads::recent(folder, 14, true, now)), (QStringList{"future.wav", "brief.pdf", "edge.wav"}));
    // Zero days puts the limit at now, which leaves just the file dated 30 seconds later.
    EXPECT_EQ(namesOf(SortDownloads::recent(folder, 0, true, now)), QStringList{"future.wav"});
    EXPECT_TRUE(SortDownloads::recent(home.path() + "/Missing", 14, true, now).empty());
    EXPECT_TRUE(SortDownloads::inProgress(home.path() + "/Missing").empty());

    const SortDownloads::Download pdf = SortDownloads::recent(folder, 14, true, now)[1];
    EXPECT_EQ(pdf.path, folder + "/brief.pdf");
    EXPECT_EQ(pdf.size, 1);
    EXPECT_EQ(pdf.kind, SortDownloads::Kind::other);
    EXPECT_DOUBLE_EQ(pdf.modified.unixSeconds(), kDownloadsNow - 120);
}

// Dates past the nanosecond clock's range (a server's bogus date that a
// download tool kept) neither break the listing nor make the file look old:
// a file dated in 2300 is listed as the newest.
TEST_F(RecentDownloads, ADatePastTheClocksRangeIsTheNewest) {
    // The age comes out negative, about -8.66 billion, so that file() subtracts it from now and
    // arrives at 10,413,792,000.
    file("far.wav", kDownloadsNow - 10'413'792'000.0);  // 1 January 2300
    file("now.wav", 10);
    const std::vector<SortDownloads::Download> listed = SortDownloads::recent(folder, 14, false, now);
    EXPECT_EQ(namesOf(listed), (QStringList{"far.wav", "now.wav"}));
    ASSERT_FALSE(listed.empty());
    // Signed 64-bit nanoseconds end near 9.22 billion seconds, in 2262. The bound lies below that,
    // so a time held at the end of the range passes as well as the exact one.
    EXPECT_GT(listed.front().modified.unixSeconds(), 9'000'000'000.0);
}

// Newest first; files of the same time keep the folder's listing order.
TEST_F(RecentDownloads, NewestFirstTiesInListingOrder) {
    for (const char* n : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}) file(n, 300);
    file("new.png", 10);
    // The expected order is read from the folder itself, since a file system need not list names
    // alphabetically. A sort that is not stable could break it.
    QStringList listing = ReadOnlyFile::list(folder);
    listing.removeAll("new.png");
    EXPECT_EQ(namesOf(SortDownloads::recent(folder, 14, false, now)), QStringList{"new.png"} + listing);
}

TEST_F(RecentDownloads, SiteAndSuggestionFromTheOriginAttributes) {
    setOrigin(file("song.wav"), "user.xdg.origin.url", "https://artlist.io/download/1");
    setOrigin(file("video.mp4"), "user.xdg.origin.url", "https://artlist.io/download/2");
    setOrigin(file("tube.wav"), "user.xdg.origin.url", "https://www.youtube.com/watch");
    // The origin is tried before the referrer. Neither host is in the table, so the first one
    // names the site: cdn.pond5.example gives Pond5, which is enough for a suggestion.
    const QString pond = file("pond.wav");
    setOrigin(pond, "user.xdg.origin.url", "https://cdn.pond5.example/x");  // the fallback name counts too
    setOrigin(pond, "user.xdg.referrer.url", "https://unrelated.net/");
    setOrigin(file("odd.wav"), "user.xdg.origin.url", "this is not a url");
    setOrigin(file("bare.wav"), "user.xdg.origin.url", "artlist.io/download/3");  // no scheme, so no host
    file("plain.wav");
    std::map<QString, std::pair<std::optional<QString>, bool>> got;
    for (const SortDownloads::Download& d : SortDownloads::recent(folder, 14, true, now)) got[d.name] = {d.site, d.suggested};
    // A suggestion needs both an audio file and a fitting site: the Artlist video and the YouTube
    // sound each lack one of them.
    const std::map<QString, std::pair<std::optional<QString>, bool>> expected{
        {"song.wav", {"Artlist", true}},   {"video.mp4", {"Artlist", false}}, {"tube.wav", {"YouTube", false}},
        {"pond.wav", {"Pond5", true}},     {"odd.wav", {std::nullopt, false}},
        {"bare.wav", {std::nullopt, false}}, {"plain.wav", {std::nullopt, false}},
    };
    EXPECT_EQ(got, expected);
}
