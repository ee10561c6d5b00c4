#include "VeskarUI/Setup/NamePieces.h"

namespace NamePieces {

std::vector<NamePiece> projectPieces(const FolderTemplate& t, Date day) {
    // A character no typed name holds marks where the name lands.
    const QChar marker(0x0001);
    const QString name = t.shootFolderName(day, QString(marker));
    const qsizetype at = name.indexOf(marker);
    if (at < 0) return {{name, false}};
    std::vector<NamePiece> pieces;
    if (at > 0) pieces.push_back({name.left(at), false});
    pieces.push_back({QStringLiteral("Project name"), true});
    if (at + 1 < name.size()) pieces.push_back({name.mid(at + 1), false});
    return pieces;
}

}  // namespace NamePieces
