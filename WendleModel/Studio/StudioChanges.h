#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Pictures/PhotoLandings.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace wendle {

// The studio settings changed from the settings pages, and what the studio
// shows its clients beside them: the studio logo, made from the user's picture file on the picture pool, and each
// board's switch for showing the client its shot list. The logo lands on the
// model's thread; a logo chosen later wins over one still being made, and a
// logo still being made when the studio goes is never stored. Quitting lands
// a logo still being made at once (logoLandings), before the settings' last
// write, so a logo chosen just before is kept, or said when it is none.
class StudioChanges final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    explicit StudioChanges(FeatureHost& host, QObject* parent = nullptr);
    ~StudioChanges() override;

    // The image file (PNG, JPEG, SVG or another picture) as the studio logo:
    // drawn 400 pixels high, or 1600 wide when wider than four to one, its
    // see-through margins trimmed, stored as a PNG, all on the picture pool;
    // then the settings take it and the earlier logo's file waits for quit. A
    // file that cannot be used, or a logo the store cannot keep (a full disk),
    // changes nothing and is said, each in its own words. The task ends once
    // the result has landed (or been dropped for a later choice).
    Task setLogo(const QString& file);
    // The logo goes (its file waits for quit); one still being made is dropped.
    void removeLogo();
    // Each change that alters a field is published and written at once; a
    // failed write is said in the host's problem and the change stays in force.
    void updateSettings(const std::function<void(StudioSettings&)>& change);
    // A logo still being made is dropped when it lands (its stored file waits for quit).
    void dropLogoJob();
    // Whether the client sees the board's shot list: stored as true, or as
    // nothing when hidden. A command of its own, one undo step.
    void setShowShotList(bool show, const QUuid& board);
    // The logos being made, landed at once when quitting.
    PhotoLandings& logoLandings() { return logoLandings_; }

private:
    // The stored PNG as the studio logo, written with the settings; the
    // earlier logo's file given up.
    void putLogo(const MediaItem& logo);

    FeatureHost& host_;
    // The number of the last logo asked for; a landing logo of another number is stale.
    std::uint64_t lastLogo_ = 0;
    // Raised when the studio goes: a logo being made is not stored.
    std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
    PhotoLandings logoLandings_;
};

}  // namespace wendle
