#include "VeskarModel/Sorting/SortSession.h"

#include "VeskarCore/Browse/OpenBoth.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Shoots/AssetsFolder.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/Sorting/SortHost.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Sorting/SortRoute.h"
#include "VeskarModel/SideBySideWindows.h"

// The sort's side-by-side opening: the Assets folder is found or made off the
// model's thread, then the two windows open through the model's side-by-side
// road (the shell's placing, else plain windows with the reason told), and the
// open window is reloaded to show the project as worked on.

namespace {
// The Assets folder's path, or the error why it can't be used.
struct Made {
    std::optional<QString> assets;
    std::exception_ptr problem;
};
}  // namespace

void SortSession::openSideBySide() {
    const std::optional<SortRoute> route = sortRoute(*this, model_);
    if (!route) return;
    std::vector<QUrl> files;
    for (const SortDownloads::Download& d : pickedDownloads()) files.push_back(QUrl::fromLocalFile(d.path));

    Catalog* catalog = &model_.catalog();
    const QString working = route->target.drive.uuid;
    const QString workingMount = route->mount;
    const QString shoot = route->target.shoot.path;
    const Date now = model_.now();
    sideBySide_ = BackgroundJob::start<Made>(
        this, model_.checkPool(), QStringLiteral("making the Assets folder to open"),
        [=](const std::function<bool()>&) {
            Made out;
            try {
                out.assets = AssetsFolder::make(shoot, workingMount, working, *catalog, true);
            } catch (...) {
                out.problem = std::current_exception();  // told on the model's thread
                return out;
            }
            try {
                ShootHistory::touch(shoot, *catalog, working, now);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("adding ") + shoot + QStringLiteral(" to the recent projects"));
                // Only the list of recent projects misses it; the windows still open.
            }
            return out;
        },
        [this, files, shoot, source = route->from](Made made) {
            if (made.problem) {
                model_.tellFailure(made.problem,
                                   QStringLiteral("making the Assets folder of ") + shoot + QStringLiteral(" to open"),
                                   ModelMessage::notMade(made.problem, shoot));
                return;
            }
            // Without a folder or an error the job itself failed, and was logged.
            if (!made.assets) return;
            OpenBoth::Plan plan;
            plan.select = files;
            plan.folder = OpenBoth::directoryURL(*made.assets);
            plan.leftFolder = OpenBoth::directoryURL(source);
            model_.sideBySide().openSideBySide(plan);
            // The project now has its Assets folder and was worked on last: the
            // window reads the drive's projects and their last use again.
            reload(true);
        });
}
