#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The folders cameras write at the top of a card: what the volume classifier
// looks for, and what a drive's own folder layout may never use at its top.
namespace VolumeClassifier {

// A folder layout that cameras write, from the top of the card down.
struct CameraLayout {
    QStringList path;
    QString camera;  // which cameras write it, as shown to the user
    // Splits the path at "/", dropping empty pieces.
    CameraLayout(const QString& path, QString camera);
};

struct CameraFolderSuffix {
    QString suffix;
    QString camera;
};

// The layouts, in the order that decides which one names a card that has several.
const std::vector<CameraLayout>& cameraLayouts();
// A top-level name ending in the suffix marks the camera (".RDM": RED).
const std::vector<CameraFolderSuffix>& cameraFolderSuffixes();
// Whether a top-level name is a camera folder (DCIM, PRIVATE, … or a name ending ".RDM").
bool matchesCameraLayout(const QString& name);

}  // namespace VolumeClassifier
