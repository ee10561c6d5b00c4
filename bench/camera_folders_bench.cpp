// The camera folders of a new shoot for one card day, built from a Sony card
// whose clip folder holds 3,000 clips and their M01.XML companions, against the
// same build for a folder of 300 in the same run. Each clip's serial and
// recording span come from its companion, so the cost should grow with the
// clips, not with clips times the folder: 3,000 clips should take about ten
// times what 300 take.
#include "VeskarCore/Media/CardMedia.h"

#include "BestTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kSmall = 300;
constexpr int kLarge = 3'000;
constexpr double kGoal = 15.0;  // linear growth is 10; a walk of the folder per clip gives about 100

Date captured(int i) { return Date::fromUnix(1'714'550'400.0 + i * 20.0); }

// A companion as an FX3 writes it, cut to what is read from it.
QByteArray companion(int i) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NonRealTimeMeta>\n"
                          "<Duration value=\"250\"/>\n<CreationDate value=\"%1\"/>\n"
                          "<VideoFormat><VideoFrame videoCodec=\"AVC_3840_2160_HP@L51\" captureFps=\"25.00p\"/>"
                          "</VideoFormat>\n<Device manufacturer=\"Sony\" modelName=\"ILME-FX3\" serialNo=\"%2\"/>\n"
                          "</NonRealTimeMeta>\n")
        .arg(captured(i).toQDateTime().toString(Qt::ISODate))
        .arg(i % 2 ? QStringLiteral("5512345") : QStringLiteral("5567890"))
        .toUtf8();
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Card {
    QTemporaryDir mount;
    Check1Result check;
    std::vector<Check1Result::Group> day{1};
};

// A card of `clips` clips in one folder; the companions and clips are written
// alternately, so the folder's order mixes them as a camera's does.
bool makeCard(Card& card, int clips) {
    const QString folder = QStringLiteral("PRIVATE/M4ROOT/CLIP");
    if (!QDir(card.mount.path()).mkpath(folder)) return false;
    card.day[0].day = QStringLiteral("2024-05-01");
    for (int i = 1; i <= clips; ++i) {
        const QString stem = folder + QStringLiteral("/C%1").arg(i, 4, 10, QChar(u'0'));
        if (!write(card.mount.filePath(stem + QStringLiteral("M01.XML")), companion(i)) ||
            !write(card.mount.filePath(stem + QStringLiteral(".MP4")), QByteArray(64, '\0')))
            return false;
        Check1Result::File f;
        f.path = stem + QStringLiteral(".MP4");
        f.capture = captured(i);
        f.camera = QStringLiteral("FX3");
        f.kind = MediaKind::video;
        f.day = card.day[0].day;
        card.check.files.push_back(f);
        card.day[0].files << f.path;
    }
    return true;
}

// The best of a few builds of the day's media and its camera folders.
double timed(const Card& card, QStringList& folders, size_t& spans) {
    return best(3, [&] {
        const CardMedia media = CardMedia::from(card.check, card.day, card.mount.path());
        folders = media.newShootFolders();
        spans = 0;
        for (const auto& c : media.cameras) spans += c.recordings.size();
    });
}

}  // namespace

int main() {
    Card small, large;
    if (!makeCard(small, kSmall) || !makeCard(large, kLarge)) {
        std::printf("could not write the cards\n");
        return 1;
    }
    QStringList smallFolders, largeFolders;
    size_t smallSpans = 0, largeSpans = 0;
    const double smallSeconds = timed(small, smallFolders, smallSpans);
    const double largeSeconds = timed(large, largeFolders, largeSpans);
    // Two bodies told apart by their companions' serials, one span per clip.
    const QStringList expected{QStringLiteral("FX3 A"), QStringLiteral("FX3 B")};
    if (smallFolders != expected || largeFolders != expected || smallSpans != kSmall || largeSpans != kLarge) {
        std::printf("unexpected result: folders %s and %s, %zu and %zu spans\n",
                    qPrintable(smallFolders.join(u',')), qPrintable(largeFolders.join(u',')), smallSpans, largeSpans);
        return 1;
    }
    std::printf("camera folders of %5d clips in one folder: %8.3f s (baseline)\n", kSmall, smallSeconds);
    std::printf("camera folders of %5d clips in one folder: %8.3f s\n", kLarge, largeSeconds);
    std::printf("camera folders of %d clips against %d: ratio %.2f (goal <= %.2f)\n", kLarge, kSmall,
                largeSeconds / smallSeconds, kGoal);
    return 0;
}
