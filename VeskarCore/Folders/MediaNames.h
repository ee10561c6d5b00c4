#pragma once
#include <QString>

// What the folder readers need to know of camera media by name alone.
namespace MediaNames {

// The file name's extension makes it a video, photo or audio file.
bool isMedia(const QString& fileName);
// The folder name is a known camera model's short name (with or without a
// trailing body letter such as " B").
bool namesCameraModel(const QString& folderName);

}  // namespace MediaNames
