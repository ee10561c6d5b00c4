#pragma once
#include "Common/Date.h"
#include "VeskarModel/SetupRecords.h"
#include "VeskarUI/Kit/NamePiece.h"

#include <optional>
#include <vector>

// What the sample card beside the question pages holds.
struct PreviewCard {
    bool video = true;
    bool photo = true;
    bool audio = false;
    bool operator==(const PreviewCard&) const = default;
};

// The next project as the drive will hold it, line by line: the drive, the
// place, the grouping levels, the project folder and the folders inside it for
// the sample card, each with its short note.
namespace PreviewLines {

using FolderSetup = ModelRecords::FolderSetup;
using Page = FolderSetup::Page;

struct Line {
    int id = 0;
    int depth = 0;
    QString name;
    QString meta;
    bool isNew = false;
    bool made = true;
    std::optional<Page> page;  // the page that decides the line; none for the drive
    bool disk = false;
    std::optional<std::vector<NamePiece>> pieces;
    bool operator==(const Line&) const = default;
};

std::vector<Line> lines(const FolderSetup& f, const PreviewCard& card, Date today);
// The lines from the drive to the project folder; none while no place is picked.
std::optional<std::vector<Line>> footerPath(const std::vector<Line>& lines);

}  // namespace PreviewLines
