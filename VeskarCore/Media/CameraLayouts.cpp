/*
 * Holds the tables of folder layouts and name endings that mark a camera card, and tests a
 * top-level name against both. Each table is built on first use and lives until the program ends,
 * so references to it stay valid.
 */
#include "VeskarCore/Media/CameraLayouts.h"

namespace VolumeClassifier {

CameraLayout::CameraLayout(const QString& p, QString c)
    : path(p.split(QLatin1Char('/'), Qt::SkipEmptyParts)), camera(std::move(c)) {}

const std::vector<CameraLayout>& cameraLayouts() {
    static const std::vector<CameraLayout> table{
        {"DCIM", "most stills cameras, phones, GoPro, DJI"},
        {"PRIVATE/M4ROOT", QString::fromUtf8("Sony XAVC S: A7S III, A7 IV, FX3, FX30\u2026")},
        {"M4ROOT", "Sony XAVC S"},
        {"PRIVATE/XDROOT", "Sony XDCAM: FX6, FX9"},
        {"XDROOT", "Sony XDCAM: FX6, FX9"},
        {"PRIVATE/AVCHD", "AVCHD"},
        {"AVCHD", "AVCHD"},
        {"MP_ROOT", "older Sony MP4"},
        {"CLIP", "Panasonic / JVC clip folder"},
        {"CONTENTS/CLIP", "Panasonic P2"},
        {"CONTENTS/VIDEO", "Panasonic P2"},
        {"CONTENTS/CLIPS001", "Canon Cinema EOS"},
    };
    return table;
}

const std::vector<CameraFolderSuffix>& cameraFolderSuffixes() {
    static const std::vector<CameraFolderSuffix> table{{".RDM", "RED"}};
    return table;
}

// Only the first piece of each layout counts, ignoring case: "private" matches through
// "PRIVATE/M4ROOT", and "A001.RDM" through its ending. The empty check is needed because first()
// requires a non-empty list.
bool matchesCameraLayout(const QString& name) {
    const QString upper = name.toUpper();
    for (const CameraLayout& row : cameraLayouts()) {
        if (!row.path.isEmpty() && row.path.first().toUpper() == upper) return true;
    }
    for (const CameraFolderSuffix& s : cameraFolderSuffixes()) {
        if (upper.endsWith(s.suffix.toUpper())) return true;
    }
    return false;
}

}  // namespace VolumeClassifier
