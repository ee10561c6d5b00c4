/*
 * Decides which project folder the files of each camera body on a card go to, and puts the reason
 * into words. assign() takes the bodies in order: knownFolder() settles those with a user's
 * choice, a drone folder or a remembered folder; for the others verdict() compares the body with
 * the existing folders, and newFolderName() finds a name when none is the same. Each placement
 * updates the folder records, the used names and the assignments made so far, so the order of
 * bodies matters. Open questions, bad names and a lack of free names are added to the problems,
 * and the body still gets its assignment.
 */
#include "VeskarCore/Shoots/AddToShootAssign.h"

#include "Common/Text.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Shoots/ShootListing.h"

#include <algorithm>

namespace AddToShoot {
namespace {

// Without a camera folder in the layout, the folder is simply called after the camera.
QString folderForm(const std::optional<FolderTemplate::Folder>& cameraFolder, const QString& camera) {
    return cameraFolder ? cameraFolder->cameraFolderName(camera) : camera;
}

// The model a camera folder holds: what its files say, else what its name says.
std::optional<QString> modelOf(const CameraFolder& folder, const std::optional<FolderTemplate::Folder>& cameraFolder,
                               const QHash<QString, QString>& names) {
    if (folder.model) return folder.model;
    // A folder on the drive may carry the layout's word beside the camera's name, so the name goes
    // through the layout before the look-up.
    const QString camera = cameraFolder ? cameraFolder->cameraName(folder.name) : folder.name;
    return CameraNames::modelOfFolder(camera, names);
}

// The remembered folder among the existing ones: a new project keeps the
// camera's name, while its folder on the drive carries the layout's word ("… RAWs").
std::optional<QString> rememberedCameraFolder(const QString& remembered, const QStringList& existing,
                                              const std::optional<FolderTemplate::Folder>& cameraFolder) {
    if (const auto there = matching(remembered, existing)) return there;
    return matching(folderForm(cameraFolder, remembered), existing);
}

// Both ends belong to a span, so one that starts at the very moment another ends counts as
// overlapping it.
bool overlap(const CameraBody::Span& a, const CameraBody::Span& b) {
    return a.first <= b.second && b.first <= a.second;
}

}  // namespace

// Tests run from the strongest evidence to the weakest, and the first that decides returns: model,
// serial number, clip name prefix, overlapping recordings, and only then numbers that carry on.
// Moving the last one up would let two bodies with neighbouring numbers pass as one despite
// different serials. Only an unrelated folder comes back without a reason.
std::pair<std::optional<QString>, Verdict> verdict(const CardMedia::Camera& body, const CameraFolder& folder,
                                                   const QString& unit,
                                                   const std::optional<FolderTemplate::Folder>& cameraFolder,
                                                   const QHash<QString, QString>& names) {
    // The lowest number over all prefixes stands for the body; on a tie the earlier clip stays.
    std::optional<CameraBody::ClipNumber> lowest;
    for (const auto& clip : body.clips)
        if (!lowest || clip.number < lowest->number) lowest = clip;
    std::optional<QString> carriedFrom;
    if (lowest)
        if (const auto it = folder.lastClip.find(lowest->prefix); it != folder.lastClip.end()) {
            // Only a small step forward counts. With 120 as the folder's last number, 121 to 320
            // carry on; 120 itself (step 0) and 321 (step 201) do not.
            const int64_t step = lowest->number - it->second;
            if (step >= 1 && step <= 200) {
                // The reason quotes the last clip's name where the folder has one, else the unit
                // and number, such as "clip 120".
                const auto name = folder.lastName.find(lowest->prefix);
                carriedFrom = name != folder.lastName.end() ? name->second
                                                            : unit + u' ' + QString::number(it->second);
            }
        }
    const QString carryOn = carriedFrom ? QStringLiteral("same camera — ") + unit +
                                              QStringLiteral(" numbers carry on from ") + *carriedFrom
                                        : QString();
    const auto model = modelOf(folder, cameraFolder, names);
    if (model && *model != body.body.model) return {std::nullopt, Verdict::unrelated};
    // With no model known for the folder, only numbers that carry on can tie it to the body; the
    // tests below need a model that agrees.
    if (!model) {
        if (carriedFrom) return {carryOn, Verdict::same};
        return {std::nullopt, Verdict::unrelated};
    }
    // Serials are compared only when both sides have one, and then they settle it either way. The
    // "model|serial" text must stay the same as the one assign() adds to a folder's bodies.
    if (body.body.serial && !folder.bodies.isEmpty()) {
        if (folder.bodies.contains(body.body.model + u'|' + *body.body.serial))
            return {QStringLiteral("same camera — the serial number matches the ") + unit + QStringLiteral("s in ") +
                        folder.name,
                    Verdict::same};
        return {QStringLiteral("a different serial number from the ") + unit + QStringLiteral("s in ") + folder.name,
                Verdict::different};
    }
    if (lowest && !folder.lastClip.empty() && !folder.lastClip.count(lowest->prefix))
        return {QStringLiteral("different ") + unit + QStringLiteral(" names from ") + folder.name, Verdict::different};
    // One camera cannot record two clips at once, so an overlap outweighs numbers that carry on
    // and is tested before them.
    for (const auto& mine : body.recordings)
        for (const auto& theirs : folder.recordings)
            if (overlap(mine, theirs))
                return {QStringLiteral("it was recording at the same time as clips in ") + folder.name,
                        Verdict::different};
    if (carriedFrom) return {carryOn, Verdict::same};
    if (folder.lastClip.empty())
        return {folder.name + QStringLiteral(" has no ") + unit + QStringLiteral("s to compare with"), Verdict::unsure};
    return {QStringLiteral("same ") + unit + QStringLiteral(" names as ") + folder.name +
                QStringLiteral(", but the numbers don't carry on"),
            Verdict::unsure};
}

// k counts the folders this model already has, plus the new ones planned for earlier bodies, and
// is where the lettering starts. Two FX3 bodies in an empty project become "FX3 A" and "FX3 B"; a
// single one stays plain "FX3"; a new one beside an existing "FX3" folder starts at B. Letters
// before k are not tried.
std::optional<QString> newFolderName(const QString& model, const QHash<QString, QString>& names,
                                     const std::vector<CameraFolder>& existing,
                                     const std::optional<FolderTemplate::Folder>& cameraFolder,
                                     const std::vector<Assignment>& madeSoFar, const std::map<QString, int>& modelCounts,
                                     const QSet<QString>& usedNames) {
    const QString shortName = CameraNames::shortName(model, names);
    int k = 0;
    for (const CameraFolder& f : existing)
        if (modelOf(f, cameraFolder, names) == model) ++k;
    // Only new folders count here: a body sent to an existing folder is already covered by the
    // loop above.
    for (const Assignment& a : madeSoFar)
        if (a.body.model == model && a.isNew) ++k;
    const auto count = modelCounts.find(model);
    if (k == 0 && (count == modelCounts.end() || count->second <= 1)) {
        const QString plain = folderForm(cameraFolder, shortName);
        // Names are compared in lower case, so two that differ only in case are treated as one
        // folder.
        if (!usedNames.contains(Text::lower(plain))) return plain;
    }
    for (int i = k; i <= 25; ++i) {
        const QString lettered = folderForm(cameraFolder, shortName + u' ' + letter(i));
        if (!usedNames.contains(Text::lower(lettered))) return lettered;
    }
    return std::nullopt;  // every letter up to Z is taken
}

namespace {

// The folder the user chose for the body, a drone's folder, or the one the
// camera went to earlier in the project; none when it is still to be found.
std::optional<QString> knownFolder(Assignment& a, const CardMedia::Camera& body, const QStringList& existing,
                                   const std::map<QString, QString>& choices,
                                   const std::map<QString, QString>& remembered,
                                   const std::optional<FolderTemplate::Folder>& templateCamera,
                                   const QString& folderWord) {
    // An earlier rule shuts out the later ones, and the rule that finds the folder also writes
    // a.reason. The key has to be set in the assignment before the call, as both maps are searched
    // by it.
    std::optional<QString> folder;
    if (const auto choice = choices.find(a.key); choice != choices.end()) {
        // A choice that matches an existing folder takes that folder's spelling; any other is kept
        // as typed and becomes a new folder.
        folder = matching(choice->second, existing).value_or(choice->second);
        a.reason = QStringLiteral("your choice");
    }
    if (!folder && body.body.isDrone() && !existing.isEmpty())
        for (const QString& e : existing)
            if (Text::lower(e).startsWith(QStringLiteral("drone"))) {
                folder = e;
                a.reason = QStringLiteral("DJI ") + folderWord + QStringLiteral(" go in ") + e;
                break;
            }
    // A remembered folder counts only while it still exists; otherwise the body goes on to the
    // comparison with the folders there are.
    if (!folder)
        if (const auto r = remembered.find(a.key); r != remembered.end())
            if (const auto there = rememberedCameraFolder(r->second, existing, templateCamera)) {
                folder = *there;
                a.reason = QStringLiteral("this camera went to ") + *there + QStringLiteral(" earlier in this project");
            }
    return folder;
}

NewShoot::PlanProblem noFreeFolder(const std::optional<FolderTemplate::Folder>& templateCamera, const QString& shortName) {
    return {NewShoot::PlanProblemKind::noFreeCameraFolder, shortName,
            QStringLiteral("No new camera folder for this ") + shortName + QStringLiteral(": ") +
                folderForm(templateCamera, shortName + QStringLiteral(" A")) + QStringLiteral(" to ") +
                folderForm(templateCamera, shortName + QStringLiteral(" Z")) +
                QStringLiteral(" are all taken. Pick one of them for it.")};
}

// A folder not there yet is new: its name must be one a folder can have, and
// no later body takes it.
void takeFolder(Assignment& a, const QStringList& existing, QSet<QString>& used,
                std::vector<NewShoot::PlanProblem>& problems) {
    a.isNew = !matching(a.folder, existing);
    if (!a.isNew) return;
    // A bad name is reported but still reserved, so the plan stays complete and later bodies keep
    // clear of it.
    if (auto problem = cameraFolderNameProblem(a.folder)) problems.push_back(std::move(*problem));
    used.insert(Text::lower(a.folder));
}

}  // namespace

std::optional<NewShoot::PlanProblem> cameraFolderNameProblem(const QString& folder) {
    const auto problem = NewShoot::nameProblem(folder);
    if (!problem) return std::nullopt;
    return NewShoot::PlanProblem{NewShoot::PlanProblemKind::badName, folder,
                                 QStringLiteral("Camera folder ") + ShootListing::quoted(folder) + QStringLiteral(": ") +
                                     *problem};
}

std::vector<Assignment> assign(const std::vector<CardMedia::Camera>& bodies, const QString& parent,
                               const QStringList& existing, const QString& keyPrefix, const QString& mountPoint,
                               const FolderTemplate& layout, const QHash<QString, QString>& names,
                               const std::map<QString, QString>& choices, const std::map<QString, QString>& remembered,
                               std::vector<NewShoot::PlanProblem>& problems) {
    using NewShoot::PlanProblemKind;
    const bool photos = keyPrefix == photoKeyPrefix;
    const QString unit = photos ? QStringLiteral("photo") : QStringLiteral("clip");
    const QString folderWord = photos ? QStringLiteral("photos") : QStringLiteral("footage");
    const auto templateCamera = photos ? layout.photoCameraFolder() : layout.videoCameraFolder();

    std::vector<CameraFolder> folders;
    QSet<QString> used;
    for (const QString& name : existing) {
        // Folder records are made once, before any body is placed; what the loop below adds to
        // them is seen by the bodies that follow.
        folders.push_back(cameraFolder(name, mountPoint + u'/' + parent));
        used.insert(Text::lower(name));
    }
    // Counted ahead of the main loop, because the first of two bodies of a model must already know
    // about the second to get a letter instead of the plain name.
    std::map<QString, int> modelCounts;
    for (const auto& b : bodies) ++modelCounts[b.body.model];

    std::vector<Assignment> out;
    for (const CardMedia::Camera& body : bodies) {
        Assignment a;
        a.body = body.body;
        a.files = body.files;
        a.key = keyPrefix + body.body.key();
        const QString model = body.body.model;
        const QString shortName = CameraNames::shortName(model, names);
        bool noFreeName = false;
        // Gives empty text and sets the flag when no name is left, so the folder always holds a
        // value when it is read below.
        auto newName = [&] {
            const auto n = newFolderName(model, names, folders, templateCamera, out, modelCounts, used);
            if (!n) noFreeName = true;
            return n.value_or(QString());
        };
        std::optional<QString> folder = knownFolder(a, body, existing, choices, remembered, templateCamera, folderWord);
        if (!folder) {
            // The search ends at the first folder that is the same camera. Until then the first
            // unsure and the first different folder are kept, and unsure ranks higher: while the
            // body might belong to a folder, the user is asked instead of being told it is another
            // camera.
            std::optional<std::size_t> unsure, different;
            std::optional<QString> differentReason, unsureReason;
            for (std::size_t i = 0; i < folders.size() && !folder; ++i) {
                const auto [reason, v] = verdict(body, folders[i], unit, templateCamera, names);
                if (v == Verdict::same) {
                    folder = folders[i].name;
                    a.reason = reason.value_or(QString());
                } else if (v == Verdict::unsure && !unsure) {
                    unsure = i;
                    unsureReason = reason;
                } else if (v == Verdict::different && !different) {
                    different = i;
                    differentReason = reason;
                }
            }
            if (!folder && unsure) {
                // The new name is only the proposal until the question is answered; the
                // alternatives list the existing folder first and this name second.
                folder = newName();
                a.reason = QStringLiteral("can't tell yet");
                a.question = QStringLiteral("Is this the same ") + shortName + QStringLiteral(" as the one in ") +
                             folders[*unsure].name + QStringLiteral("? Veskar can't tell: ") +
                             unsureReason.value_or(QString()) + u'.';
                a.alternatives = QStringList{folders[*unsure].name, *folder};
            } else if (!folder && different) {
                folder = newName();
                a.reason = QStringLiteral("another ") + model + QStringLiteral(" — ") + differentReason.value_or(QString());
            } else if (!folder) {
                folder = newName();
                // The wording depends on whether the project has folders or this run has already
                // placed a body; only with neither is it the first camera of all.
                a.reason = (!existing.isEmpty() || !out.empty())
                               ? QStringLiteral("first ") + model + QStringLiteral(" in this project")
                               : QStringLiteral("first camera in this project");
            }
        }
        a.folder = *folder;
        a.path = parent + u'/' + a.folder;
        // An existing folder a body goes to holds that body from now on: another
        // body of the model with another serial number on the same card is not
        // taken for it because its clip numbers carry on too, and its clips of
        // the same names never land beside this one's.
        for (CameraFolder& f : folders)
            if (f.name == a.folder) {
                // Only a missing model is filled in. A folder with a model of its own keeps it,
                // even when the user's choice sends another model there.
                if (!f.model) f.model = model;
                if (body.body.serial) f.bodies.insert(model + u'|' + *body.body.serial);
            }
        if (noFreeName) {
            // Letters stop at Z: no folder is planned for this body.
            a.path = parent;
            problems.push_back(noFreeFolder(templateCamera, shortName));
        } else {
            takeFolder(a, existing, used, problems);
        }
        // The problem carries the body's key, the same one choices are looked up by, so an answer
        // can come back as a choice.
        if (a.question) problems.push_back({PlanProblemKind::cameraQuestion, a.key, *a.question});
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace AddToShoot
