/*
 * Works out what the new-project form asks for and shows, from the draft's fields and the plan,
 * layout and overrides passed in. request turns the draft into what a plan is made from;
 * fileCounts calls it again, so that the counts follow the same camera folders, and previewLines
 * joins those counts to the plan's folders. The remaining methods choose notes, filter problems,
 * or read a client and a year out of project paths by the position of the layout's levels. Apart
 * from setCameraFolder and fitNames, the methods here leave the draft unchanged.
 */
#include "VeskarUI/ShootSheets/NewShootDraft.h"

#include "Common/Text.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Media/CameraNames.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <algorithm>

using NewShoot::PlanProblemKind;

NewShoot::Request NewShootDraft::request(NewShoot::DateStyle style, bool offline,
                                         const std::optional<std::vector<NewShoot::ClientEntry>>& clients,
                                         const QHash<QString, QString>& overrides) const {
    QString clientText = client;
    // With a remembered folder "Acme", typing " acme " offline sends "Acme". An entry that matches
    // only in part, such as "Acme Films", is passed over, and the typed text goes out as it is.
    if (offline && clients) {
        const QString typed = Text::trimmed(client);
        for (const NewShoot::ClientEntry& e : NewShoot::matches(client, *clients)) {
            if (Text::sameIgnoringCase(e.name, typed)) {
                clientText = e.name;
                break;
            }
        }
    }
    if (!media) return NewShoot::Request(clientText, shootName, date, true, true, {}, style, false, {}, multiDay);
    NewShoot::Request r = NewShoot::Request::forCard(*media, clientText, shootName, date, style, overrides);
    // The chosen names go by index, so they are used only when there is exactly one for each
    // camera; otherwise the camera folders that forCard worked out stand.
    if (r.video && !names.isEmpty() && size_t(names.size()) == media->cameras.size()) r.cameraFolders = names;
    // forCard is not given this choice, so it is set on the request afterwards.
    r.multiDay = multiDay;
    return r;
}

QString NewShootDraft::cameraFolder(size_t i) const {
    return qsizetype(i) < names.size() ? names[qsizetype(i)] : ShootTexts::firstCameraFolder;
}

// The folder in use comes first and repeats are dropped. With the short name "Cam" and "Cam B"
// chosen, the options are "Cam B", "Cam", "Cam A", "Cam C".
QStringList NewShootDraft::cameraFolderOptions(size_t i, const QHash<QString, QString>& overrides) const {
    QStringList out;
    auto add = [&](const QString& name) {
        if (!out.contains(name)) out << name;
    };
    add(qsizetype(i) < names.size() ? names[qsizetype(i)] : QString());
    if (media && i < media->cameras.size()) {
        const QString shortName = CameraNames::shortName(media->cameras[i].body.model, overrides);
        add(shortName);
        for (const char* letter : {" A", " B", " C"}) add(shortName + QLatin1String(letter));
    }
    return out;
}

// An index past the end of the names is ignored; the list never grows here.
void NewShootDraft::setCameraFolder(size_t i, const QString& name) {
    if (qsizetype(i) < names.size()) names[qsizetype(i)] = name;
}

// The number of names is compared with the number of cameras, and while they agree the choices
// already made are kept.
void NewShootDraft::fitNames(const QHash<QString, QString>& overrides) {
    if (media && size_t(names.size()) != media->cameras.size()) names = media->newShootFolders(overrides);
}

// Counts are keyed by folder path and added up, because several sources may share a folder: two
// cameras with 10 and 5 clips that both go to the footage folder give it 15. Files for which the
// plan names no folder are not counted.
std::map<QString, int64_t> NewShootDraft::fileCounts(const NewShoot::Plan& plan,
                                                     const QHash<QString, QString>& overrides) const {
    std::map<QString, int64_t> out;
    if (!media) return out;
    // The camera folders the request carries, as the copy files the card by
    // them: a card of sound files alone has its "Audio" folder there, not in
    // `names`. The date style plays no part in them.
    const QStringList folders = request(plan.template_.date, false, std::nullopt, overrides).cameraFolders;
    // A camera with no destination of its own goes to the footage folder, which may itself be
    // unset.
    auto cameraDestination = [&](const QString& name) -> std::optional<QString> {
        if (const auto d = plan.cameraDestinations.find(name); d != plan.cameraDestinations.end()) return d->second;
        return plan.footageFolder;
    };
    for (size_t i = 0; i < media->cameras.size() && qsizetype(i) < folders.size(); ++i) {
        if (const auto to = cameraDestination(folders[qsizetype(i)])) out[*to] += media->cameras[i].files.size();
    }
    // Sound goes to the plan's audio folder; without one it follows the first camera folder, and
    // with no camera folders at all it goes to the footage folder.
    if (!media->audio.isEmpty()) {
        std::optional<QString> to = plan.audioFolder;
        if (!to) to = folders.isEmpty() ? plan.footageFolder : cameraDestination(folders.front());
        if (to) out[*to] += media->audio.size();
    }
    const QStringList photoNames = media->newShootPhotoFolders(overrides);
    for (size_t j = 0; j < media->photoCameras.size(); ++j) {
        // The common photo folder is the starting point, and a destination listed under this photo
        // camera's name replaces it.
        std::optional<QString> to = plan.photoFolder;
        if (qsizetype(j) < photoNames.size()) {
            if (const auto d = plan.photoDestinations.find(photoNames[qsizetype(j)]); d != plan.photoDestinations.end())
                to = d->second;
        }
        if (to) out[*to] += media->photoCameras[j].files.size();
    }
    return out;
}

std::vector<FolderTree::Line> NewShootDraft::previewLines(const NewShoot::Plan& plan, const FolderTemplate& layout,
                                                          const QHash<QString, QString>& overrides) const {
    const std::map<QString, int64_t> counts = fileCounts(plan, overrides);
    const bool noClient = Text::trimmed(client).isEmpty();
    std::vector<FolderTree::Line> out;
    for (const NewShoot::Plan::Folder& f : plan.folders) {
        FolderTree::Line l;
        l.path = f.path;
        // While no client is typed, the plan's client folder stands in for a name still to come.
        // It shows the layout's client label and is never marked as existing, whatever the plan
        // found at that path, so FolderTree draws it grey, in italics and without a status.
        const bool placeholder = noClient && f.path == plan.clientFolder && layout.hasClient();
        if (placeholder) l.name = ShootTexts::clientHeading(layout.clientLabel);
        l.exists = placeholder ? false : f.exists;
        l.placeholder = placeholder;
        l.bold = f.path == plan.shootFolder;
        if (const auto c = counts.find(f.path); c != counts.end()) l.files = c->second;
        out.push_back(l);
    }
    return out;
}

// Without a clock warning the date is the card's. With one, the card's day is tested before today,
// so when both are the same day the note says it was taken from the card; a day that is neither
// gets no note.
std::optional<QString> NewShootDraft::dateNote(const QDate& today) const {
    if (!media) return std::nullopt;
    if (!clock) return ShootTexts::takenFromCard;
    const QDate shown = localDay(date);
    if (shown == localDay(clock->cardDate)) return ShootTexts::takenFromCard;
    if (shown == today) return ShootTexts::today;
    return std::nullopt;
}

// Sound alone is treated like video, and so is video with sound. Photos on their own have their
// own note; photos together with video or sound, or a card with none of the three, get the general
// one.
QString NewShootDraft::previewNote() const {
    if (!media) return ShootTexts::onlyNeeded;
    const bool cameras = !media->cameras.empty(), photos = !media->photos.isEmpty(), audio = !media->audio.isEmpty();
    if (cameras) return photos ? ShootTexts::onlyNeeded : ShootTexts::videoOnly;
    if (photos) return audio ? ShootTexts::onlyNeeded : ShootTexts::photosOnly;
    return audio ? ShootTexts::videoOnly : ShootTexts::onlyNeeded;
}

bool NewShootDraft::clientMissing(const FolderTemplate& layout) const {
    return layout.hasClient() && Text::trimmed(client).isEmpty();
}

// A layout that uses the date can do without a typed name; in any other, a name of spaces alone
// counts as missing.
bool NewShootDraft::nameMissing(const FolderTemplate& layout) const {
    return !layout.usesDate() && Text::trimmed(shootName).isEmpty();
}

// The name clashes and bad names count in every layout, a reserved name only in a layout with at
// least one level, and any other kind of problem does not.
bool NewShootDraft::aboutTypedNames(const NewShoot::PlanProblem& problem, const FolderTemplate& layout) {
    switch (problem.kind) {
    case PlanProblemKind::badName:
    case PlanProblemKind::sameCameraFolders:
    case PlanProblemKind::samePhotoCameraFolders:
    case PlanProblemKind::sameFolders: return true;
    // Kept at the top of a drive: the client's name where clients are the top level.
    case PlanProblemKind::reservedName: return !layout.levels.empty();
    default: return false;
    }
}

bool NewShootDraft::emptyName(const NewShoot::PlanProblem& problem) {
    return problem.kind == PlanProblemKind::badName && Text::trimmed(problem.subject).isEmpty();
}

// Online every problem is passed on, in the plan's order.
std::vector<NewShoot::PlanProblem> NewShootDraft::shownProblems(const NewShoot::Plan& plan, bool offline,
                                                                const FolderTemplate& layout) {
    std::vector<NewShoot::PlanProblem> out;
    for (const NewShoot::PlanProblem& p : plan.problems) {
        if (!offline || aboutTypedNames(p, layout)) out.push_back(p);
    }
    return out;
}

// The level's index is used directly as an index into the path, so the path has to start where the
// layout's levels start. With the client at level 0, "Acme/2024/Launch" gives "Acme"; a path too
// short to reach the level gives nothing.
std::optional<QString> NewShootDraft::clientFolderName(const QString& path, const FolderTemplate& layout) {
    const std::optional<int> at = layout.clientIndex();
    if (!at) return std::nullopt;
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    if (*at < 0 || *at >= pieces.size()) return std::nullopt;
    return pieces[*at];
}

// With the year at level 1, "Acme/2024/Launch" gives 2024. If that piece is missing or not a
// number, the first four characters of the project's day are tried, so "2023-05-01" gives 2023.
std::optional<int> NewShootDraft::projectYear(const NewShoot::ProjectEntry& project, const FolderTemplate& layout) {
    const QStringList pieces = project.path.split(u'/', Qt::SkipEmptyParts);
    bool ok = false;
    for (size_t i = 0; i < layout.levels.size(); ++i) {
        if (layout.levels[i].kind != FolderTemplate::Level::Kind::year) continue;
        if (qsizetype(i) < pieces.size()) {
            const int year = pieces[qsizetype(i)].toInt(&ok);
            if (ok) return year;
        }
        // Only the layout's first year level is looked at.
        break;
    }
    if (project.day) {
        const int year = project.day->left(4).toInt(&ok);
        if (ok) return year;
    }
    return std::nullopt;
}

QString NewShootDraft::projectsHeading(const std::vector<NewShoot::ProjectEntry>& projects, const FolderTemplate& layout,
                                       int year) {
    if (projects.empty()) return ShootTexts::projectsHeading(std::nullopt, {year});
    std::vector<int> years;
    for (const NewShoot::ProjectEntry& p : projects) {
        // A project that tells no year is counted under the year passed in.
        const int of = projectYear(p, layout).value_or(year);
        if (std::find(years.begin(), years.end(), of) == years.end()) years.push_back(of);
    }
    // Sorting through reverse iterators puts the newest year first: 2023, 2024, 2024 becomes 2024,
    // 2023.
    std::sort(years.rbegin(), years.rend());
    return ShootTexts::projectsHeading(clientFolderName(projects.front().path, layout), years);
}
