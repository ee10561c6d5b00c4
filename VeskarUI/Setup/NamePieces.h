#pragma once
#include "Common/Date.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarUI/Kit/NamePiece.h"

#include <QString>
#include <vector>

namespace NamePieces {

// The project folder name of a layout for a day: the text around the project
// name, with the name as the slot "Project name"; one text piece when the
// layout's folder names carry no project name.
std::vector<NamePiece> projectPieces(const FolderTemplate& t, Date day);

}  // namespace NamePieces
