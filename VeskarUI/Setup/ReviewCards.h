#pragma once
#include "Common/Date.h"
#include "VeskarModel/SetupRecords.h"

#include <QString>
#include <optional>
#include <vector>

// What the last page of the folder set-up says about the layout about to be
// saved: its heading, the note that it was filled in for the user, and one
// card per question page.
namespace ReviewCards {

using FolderSetup = ModelRecords::FolderSetup;
using Page = FolderSetup::Page;

QString title(const FolderSetup& f);
QString detail(const FolderSetup& f);
// Only while there is a state to go back to ("Undo").
std::optional<QString> filledInNote(const FolderSetup& f);

struct Card {
    QString label;
    QString value;
    std::optional<QString> detail;
    Page page = Page::place;  // where "Change" goes
    bool operator==(const Card&) const = default;
};
// The four cards, in order: where projects go, grouping, project folder, inside.
std::vector<Card> cards(const FolderSetup& f, Date today);

// The parts of the cards, each from the record (and today where it matters).
QString placeValue(const FolderSetup& f, int year);
QString placeDetail(const FolderSetup& f);
QString groupingValue(const FolderSetup& f);
std::optional<QString> groupingDetail(const FolderSetup& f);
QString projectFolderDetail(const FolderTemplate& t);
QString insideValue(const FolderTemplate& t);
std::optional<QString> insideDetail(const FolderTemplate& t);

}  // namespace ReviewCards
