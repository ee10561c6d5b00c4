#pragma once
#include "VeskarCore/Copy/Tidy.h"

#include <QString>
#include <optional>
#include <vector>

// The sentences of the sort window's result: the title, where the files went,
// the note beside each copied file and the status of the originals. Pure.
namespace SortResultWording {

QString title(int copied);
// Client, project and folder, the empty ones left out, joined with " › ".
QString place(const QString& client, const QString& project, const QString& folder);
QString moveLabel(int copied);
// The Bin empties itself after `days` days (0: within an hour, as the desktop's settings offer it).
QString binWarning(const QString& driveName, int days);

// What became of one copied file's original, when binning has told.
struct FileNote {
    QString text;
    bool kept = false;  // drawn in red
};
std::optional<FileNote> fileNote(const std::optional<std::vector<Tidy::Outcome>>& binned, const QString& name);
bool inBin(const std::optional<std::vector<Tidy::Outcome>>& binned, const QString& name);
// The originals are still in the source, or how many went to the Bin and how many stayed.
QString statusText(const QString& source, const std::optional<std::vector<Tidy::Outcome>>& binned);
// A binning that broke off before telling what became of each original.
QString binFailedText(const QString& source);

}  // namespace SortResultWording
