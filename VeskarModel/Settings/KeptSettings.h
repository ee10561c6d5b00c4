#pragma once
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Status/LastCheck.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

class Catalog;

// The settings the views ask for on every redraw, as the catalog keeps them:
// whether the first-run intro is done, whether camera XML companions are
// copied, whether the Sort pop-up shows, the kinds of file not counted on
// cards, how many days back getting to know reaches, which drives are to be
// known whole, the date style of new projects and whether backups were offered
// once, and each card's last check. The model reads them once with start-up and keeps them;
// each change is kept at once and its setting written off the GUI thread.
struct KeptSettings {
    static constexpr int defaultKnowDays = 14;
    static inline const QString backupsOfferedKey = QStringLiteral("setup.backupsOffered");

    bool introDone = false;         // "intro.done" reads "yes"
    bool copiesXML = true;          // as the copy plans read it
    bool sortPopsUp = true;         // "sort.popup" is not "off"
    QStringList ignored;            // the ignore rules, sorted
    int knowDays = defaultKnowDays; // "know.days" when it is a whole number
    QSet<QString> wholeDrives;      // the drives whose "know.whole." + id reads "on"
    NewShoot::DateStyle dateStyle = NewShoot::DateStyle::ddmmyy;  // "dateStyle", the style of new projects
    bool backupsOffered = false;    // "setup.backupsOffered" is stored: the backup set-up was shown and closed
    std::map<QString, LastCheck> lastChecks;  // each catalogued card's last finished check, by card id

    bool operator==(const KeptSettings&) const = default;

    // Reads them all, "know.whole." for every catalogued drive; runs on any
    // thread. A setting that cannot be read counts as not stored (logged).
    static KeptSettings read(Catalog& catalog);
    // "know.days" as stored: the default unless it is a whole decimal number.
    static int knowDaysOf(const std::optional<QString>& stored);
};
