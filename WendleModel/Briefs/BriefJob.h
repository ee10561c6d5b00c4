#pragma once
#include "WendleModel/Briefs/BriefTarget.h"

#include <QString>
#include <QUrl>
#include <QUuid>
#include <map>
#include <optional>
#include <set>

namespace wendle {

// One reading of a client's brief into one board, as the brief sheet shows
// it: the brief and the file it came from, then the writer's proposal for
// each box it covers, the boxes applying writes, and a note for each proposal
// that needs a second look.
struct BriefJob {
    QUuid id;  // new for every job
    QUuid boardID;
    QString text;                     // as pasted or read from a file
    std::optional<QString> fileName;  // the file the text came from; none for pasted text
    std::optional<QUrl> fileURL;      // that file, when it is one applying can keep
    bool keepFile = true;             // on applying, the file also goes on the board as a document card
    bool working = false;             // the writer is reading the brief
    std::optional<QString> failed;    // the message of the last failure
    std::map<BriefTarget, QString> results;
    std::set<BriefTarget> chosen;
    std::map<BriefTarget, QString> checks;

    bool operator==(const BriefJob&) const = default;
};

}  // namespace wendle
