#pragma once
#include <QString>

// What the folder readers need to know of camera names.
namespace MediaNames {

// The folder name is a known camera model's short name (with or without a
// trailing body letter such as " B").
bool namesCameraModel(const QString& folderName);

}  // namespace MediaNames
