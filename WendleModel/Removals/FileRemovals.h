#pragma once
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <set>

namespace wendle {

class SavedLayouts;

// What the removals reach beyond the host: whether the boards file holds every
// board in memory, whether the boards in memory are all the boards (a load
// that set the file aside or could not read it leaves some on disk only), and
// the logo settings.json names (after a failed write, not the one in memory).
struct RemovalsReach {
    std::function<bool()> boardsSaved;
    std::function<bool()> boardsAllRead;
    std::function<std::optional<QString>()> storedLogo;
};

// Stored files an edit let go, kept until quitting: then each one no board,
// saved layout or studio logo uses (nor a kept copy of the boards, nor the logo
// settings.json still names) is deleted with the pictures stored this session
// and unused, and, when the boards in memory are all the boards, the unused
// video copies. Nothing is deleted while the boards file may still name what
// memory no longer does; after a boards file set aside at start, only the
// unused pictures written this run go, and nothing a boards file set aside at
// an earlier start names goes at all.
class FileRemovals final : public QObject {
    Q_OBJECT

public:
    FileRemovals(FeatureHost& host, const SavedLayouts& layouts, RemovalsReach reach, QObject* parent = nullptr);
    ~FileRemovals() override;

    // Media files an edit dropped, deleted at quit when nothing uses them.
    const std::set<QString>& pending() const { return pending_; }
    void add(const QString& name);
    // The deleting at quit; a file that cannot be deleted is logged and left.
    void flush();

signals:
    // The pending files changed.
    void changed();

private:
    std::set<QString> mediaInUse() const;
    // The copies no board names, unless `namedAside` says a boards file set
    // aside does; none when a file the boards name does not answer in time.
    void dropUnusedVideoCopies(const std::function<bool(const QString&)>& namedAside);

    FeatureHost& host_;
    const SavedLayouts& layouts_;
    RemovalsReach reach_;
    std::set<QString> pending_;
};

}  // namespace wendle
