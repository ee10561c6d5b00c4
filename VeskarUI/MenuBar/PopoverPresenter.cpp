/*
 * Turns the model's state into plain values and sentences for the popover. layout() settles which
 * column shows and which card it is about; for that card header() gives the gauge and status line,
 * and blockFacts() collects what chooseBlock() needs to pick one block without touching the model.
 * driveRows(), statusSlot() and otherVolumes() supply the list of the other drives. Nothing is
 * kept between calls, so each answer reflects the model at that moment.
 */
#include "VeskarUI/MenuBar/PopoverPresenter.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Drives/KnownDrive.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/VolumeMarks.h"

#include "Common/PlatformWords.h"
#include "Common/StatusWords.h"
#include "Common/Text.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarUI/Kit/Texts.h"

#include <QDateTime>
#include <algorithm>

namespace PopoverPresenter {

// ---- The column ----

Layout layout(AppModel& model) {
    Layout l;
    // Filled in before the column is chosen, so a message shows above an open form as well.
    l.message = model.messages().sentence();
    if (const std::optional<AppModel::PopoverForm>& form = model.popover().form()) {
        l.formCard = form->card;
        switch (form->kind) {
        case AppModel::PopoverForm::Kind::newShoot: l.column = Column::newShoot; break;
        case AppModel::PopoverForm::Kind::addTo: l.column = Column::addTo; break;
        case AppModel::PopoverForm::Kind::addFolders:
            // A request already held by the forms comes first; otherwise the card is asked which
            // folders its destination lacks. With neither, the column stays main and the code
            // below fills it in.
            l.addFolders = model.shootForms().addFolders() ? model.shootForms().addFolders() : askCard(model.card(form->card), &CardSession::missingDestination, std::nullopt);
            // Nothing left to make: the main column, as if no form were open.
            if (l.addFolders) l.column = Column::addFolders;
            break;
        }
    }
    // With a form open the role question, the card and the no-card row keep their defaults; they
    // belong to the main column alone.
    if (l.column != Column::main) return l;
    l.roleQuestion = model.roleQuestions().asked().has_value();
    l.card = model.summary().popoverCard(model.popover().focus(), model.lastCard());
    // A role question takes the place of the no-card row, so the row needs both to be absent.
    l.noCardRow = !l.card && !l.roleQuestion;
    return l;
}

// ---- The card header ----

OrbMood mood(bool spinning, bool notChecked, const std::optional<Status>& status) {
    // The order decides: work under way hides the last known status, and a check that cannot
    // finish hides it too. An absent status equals neither red nor green and ends as waiting.
    if (spinning) return OrbMood::checking;
    if (notChecked) return OrbMood::waiting;
    if (status == Status::red) return OrbMood::missing;
    if (status == Status::green) return OrbMood::safe;
    return OrbMood::waiting;
}

QString ringLabel(bool waiting, int percent) {
    if (waiting) return QStringLiteral("Not checked yet");
    return Summary::number(percent) + QStringLiteral(" percent on the working drive");
}

QString orbLabel(bool spinning, bool notChecked, int percent) {
    if (spinning) return QStringLiteral("Checking");
    return ringLabel(notChecked, percent);
}

Header header(AppModel& model, const DriveRecord& card) {
    Header h;
    const QString id = card.uuid;
    const auto* found = cardValue(model.card(id), &CardSession::check1);
    const Check1Result* result = found;
    const QString* busyLine = pluggedValue(model.plugged(id), &DriveSession::busy);
    const bool busy = busyLine != nullptr;
    const bool copying = cardValue(model.card(id), &CardSession::copying) != nullptr;
    // A copy is not counted as checking: while it runs the gauge still spins, but the header keeps
    // its verdict line and the action area, where the copy's progress shows.
    const bool beingChecked = busy && !copying;
    // A card without a verdict counts as being read, which keeps the gauge spinning.
    const CardVerdict verdict = askCard(model.card(id), &CardSession::verdict).value_or(CardVerdict::reading);
    // Spinning while the card is read (or not checked at all yet), its copies
    // are fingerprint-checked, or work on it is under way.
    h.spinning = !result || verdict == CardVerdict::reading || verdict == CardVerdict::checking || busy || copying;
    // Needs a result as well, so a card with no check yet spins instead of claiming to wait.
    h.notChecked = result && CardVerdicts::waits(verdict);
    h.percent = result ? Summary::cardPercent(verdict, *result) : 0;
    h.status = model.summary().status(card);
    h.mood = mood(h.spinning, h.notChecked, h.status);
    if (!result || beingChecked) {
        h.busyLine = true;
        // The drive's own busy text goes first; when it is not busy, or the text is empty, the
        // general "Checking…" stands in, so this branch never leaves the line blank.
        h.statusLine = busy ? *busyLine : QString();
        if (h.statusLine.isEmpty()) h.statusLine = QStringLiteral("Checking…");
    } else {
        h.statusLine = Summary::cardPopoverLine(verdict, *result);
    }
    // A card with no files, or one being checked, gets no action area. This is also false without
    // a result, which blockFacts() needs by reference.
    h.actions = result && !result->files.empty() && !beingChecked;
    h.clock = askCard(model.card(id), &CardSession::clockLooksWrong, std::nullopt);
    return h;
}

// ---- The card's one action block ----

BlockFacts blockFacts(AppModel& model, const DriveRecord& card, const Check1Result& result) {
    const QString id = card.uuid;
    BlockFacts f;
    f.verdict = askCard(model.card(id), &CardSession::verdict).value_or(CardVerdict::reading);
    f.waitingShoot = cardValue(model.card(id), &CardSession::waitingShoot) != nullptr;
    f.workingDrive = model.copyTargets().workingDrive().has_value();
    f.homeless = !askCard(model.card(id), &CardSession::homelessGroups).empty();
    f.fromMemory = result.fromMemory.has_value();
    f.copying = cardValue(model.card(id), &CardSession::copying) != nullptr;
    f.allMissingChecking = f.verdict == CardVerdict::checking;
    f.reading = cardValue(model.card(id), &CardSession::reading) != nullptr;
    // The outcomes are held for the whole model, not per card, so the id is compared: another
    // card's result or clashes must not show in this card's block.
    f.copyResult = model.copyOutcomes().result() && model.copyOutcomes().result()->card == id;
    f.clashes = model.copyOutcomes().clashes() && model.copyOutcomes().clashes()->card == id;
    f.askingTarget = (model.card(id) && model.card(id)->askingTarget());
    f.redCount = result.redCount();
    f.missingFolders = askCard(model.card(id), &CardSession::missingDestination, std::nullopt).has_value();
    f.plan = askCard(model.card(id), &CardSession::copyPlan).has_value();
    return f;
}

Block chooseBlock(const BlockFacts& f) {
    // Waiting verdicts are settled first and always return here, so none of the copy blocks below
    // can show for them. A new project is offered only when a working drive is known and some
    // files have no destination.
    if (CardVerdicts::waits(f.verdict)) {
        if (f.waitingShoot) return Block::waitingProject;
        if (f.workingDrive && f.homeless) return Block::newProject;
        return Block::nothing;
    }
    // A card without photos or videos has nothing to be done about it.
    if (f.verdict == CardVerdict::empty) return Block::nothing;
    // A result from memory can't lead to a copy block, so it asks for the drive or names the
    // waiting project. A running copy or check goes past this to its own progress.
    if (f.fromMemory && !f.copying && !f.allMissingChecking)
        return f.waitingShoot ? Block::waitingProject : Block::plugIn;
    if (f.copying) return Block::copyProgress;
    if (f.allMissingChecking) return f.reading ? Block::readingProgress : Block::nothing;
    // An outcome ranks above the verdict: after a copy its result shows even if the card is
    // already safe.
    if (f.copyResult) return Block::copyResult;
    if (f.clashes) return Block::clashes;
    // No default here, so a compiler that warns about unhandled enum values points out a verdict
    // added later. Those that only break go on to the questions below.
    switch (f.verdict) {
    case CardVerdict::safe: return Block::safe;
    case CardVerdict::onlyHere: return Block::onlyOnComputer;
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing:
    case CardVerdict::empty:
    case CardVerdict::toCopy:
    case CardVerdict::unconfirmed:
    case CardVerdict::checking:
    case CardVerdict::remembered: break;
    }
    // From here each test assumes the ones before failed: where to copy, then folders to make,
    // then a ready plan. With a plan and neither of the first two, the block is copy; without a
    // plan it is openBoth if every file has a destination, else target.
    if (f.askingTarget && f.redCount > 0) return Block::targetQuestion;
    if (f.missingFolders) return Block::missingFolders;
    if (f.plan) return Block::copy;
    if (!f.homeless) return Block::openBoth;
    return Block::target;
}

// ---- Sentences of the blocks ----

QString waitingProjectText(const AppModel::WaitingShoot& shoot, const QString& target) {
    return QStringLiteral("New project ") + CardTargets::waitingLabel(shoot) +
           QStringLiteral(" is ready. Veskar makes it and offers Copy as soon as ") + target +
           QStringLiteral(" is plugged in.");
}

QString plugInText(const QString& target, int redCount) {
    return QStringLiteral("Plug in ") + target +
           (redCount > 0 ? QStringLiteral(" to copy.") : QStringLiteral(" to confirm before formatting."));
}

QString missingFoldersText(const AddToShoot::MissingFolders& missing) {
    return missing.label() + QStringLiteral(" isn't in ") + missing.shootName() + QStringLiteral(" yet.");
}

QString addFoldersTitle(const AddToShoot::MissingFolders& missing) {
    return Texts::titleText(QStringLiteral("Add ") + missing.label() + QStringLiteral(" to ") + missing.shootName() +
                            Summary::ellipsis);
}

QString addToTitle(const QString& project) {
    return Texts::titleText(QStringLiteral("Add to ") + project + Summary::ellipsis);
}

QString setUpTitle(const QString& drive) {
    return Texts::titleText(QStringLiteral("Set up ") + drive + QStringLiteral("'s folders") + Summary::ellipsis);
}

QString progressLine(const VerifiedCopy::Progress& p, const std::optional<QString>& waitingFor) {
    // Files are counted from 1, so 0 means that none has begun; only then does the copy being
    // waited for matter.
    if (p.file <= 0) {
        if (waitingFor) return QStringLiteral("Waiting for the copy to ") + *waitingFor + QStringLiteral(" to finish…");
        return QStringLiteral("Getting ready to copy…");
    }
    return QStringLiteral("Copying ") + Summary::number(p.file) + QStringLiteral(" of ") + Summary::number(p.files) +
           Summary::dot + Summary::bytes(p.bytesDone) + QStringLiteral(" of ") + Summary::bytes(p.bytesTotal);
}

double progressValue(const VerifiedCopy::Progress& p) {
    // Avoids dividing by zero before the total is known. 5 of 20 bytes gives 0.25, and a count
    // past the total stays at 1.
    if (p.bytesTotal <= 0) return 0;
    return std::clamp(double(p.bytesDone) / double(p.bytesTotal), 0.0, 1.0);
}

QString clashSentence(int n) {
    return Summary::number(n) + QStringLiteral(" file") + (n == 1 ? QStringLiteral(" is") : QStringLiteral("s are")) +
           QStringLiteral(" already in the folder with the same name. Veskar never overwrites.");
}

QString clashNames(const QStringList& names) {
    // Four names are listed in full; with five the first four are followed by ", …". mid() takes
    // what there is when the list is shorter.
    QString text = names.mid(0, 4).join(QStringLiteral(", "));
    if (names.size() >= 5) text += QStringLiteral(", …");
    return text;
}

QString copyOthersTitle(int items) { return QStringLiteral("Copy the other ") + Summary::number(items); }

double readingValue(const AppModel::FileCount& files, const std::optional<AppModel::ByteCount>& bytes) {
    // Bytes are preferred, as they move on within a large file; without a byte total of at least 1
    // the bar falls back to counting files.
    if (bytes && bytes->total >= 1) return std::clamp(double(bytes->done) / double(bytes->total), 0.0, 1.0);
    // A total of 0 is taken as 1, so that 0 of 0 files gives 0 and not a division by zero. 3 of 12
    // gives 0.25.
    const double total = files.total < 2 ? 1.0 : double(files.total);
    return std::clamp(double(files.done) / total, 0.0, 1.0);
}

QString onlyOnComputerText() {
    return QStringLiteral("Don't format yet") + Summary::dot + QStringLiteral("only on your ") +
           PlatformWords::computer;
}

// ---- Other drives ----

QString detailLine(AppModel& model, const DriveRecord& drive, Status status) {
    const bool green = status == Status::green;
    switch (drive.role) {
    case DriveRole::working: {
        // With backups hidden the line names only the kind of drive, whatever the status says
        // about them.
        if (!model.sidebar().showBackups())
            return drive.isComputerFolder() ? QStringLiteral("Working folder") : QStringLiteral("Working drive");
        if (green) return QStringLiteral("All backed up");
        const Check2Result* found = knownValue(model.known(drive.uuid), &KnownDrive::check2);
        const int n = found ? found->missingCount() : 0;
        return Summary::counted(n, QStringLiteral("project")) + QStringLiteral(" not backed up");
    }
    case DriveRole::card: {
        const auto* found = cardValue(model.card(drive.uuid), &CardSession::check1);
        const Check1Result* result = found;
        const std::optional<CardVerdict> verdict = askCard(model.card(drive.uuid), &CardSession::verdict);
        if (!green) {
            // Nothing is left to copy, yet its only copy is in a folder on this computer.
            if (result && verdict == CardVerdict::onlyHere) return Summary::cardHeadline(*verdict, *result);
            return Summary::number(result ? result->redCount() : 0) + QStringLiteral(" not backed up");
        }
        // Green alone is not enough for this sentence: it also takes a result and the safe
        // verdict. Any other green card is only said to be backed up, with the time of the
        // remembered check if there is one.
        if (result && verdict == CardVerdict::safe) return safeText;
        return QStringLiteral("Backed up") + Summary::dot +
               (result && result->fromMemory ? Summary::asOf(*result->fromMemory) : QStringLiteral("from memory"));
    }
    default: return {};
    }
}

Slot statusSlot(AppModel& model, const DriveRecord& drive) {
    const DriveSession* plugged = model.plugged(drive.uuid);
    // Work under way comes before the status and carries no dot, so a row never shows an old
    // colour while its drive is being checked or fingerprinted.
    if (pluggedValue(plugged, &DriveSession::busy)) return {QStringLiteral("Checking…"), std::nullopt};
    if (const AppModel::KnowProgress* found = pluggedValue(plugged, &DriveSession::fingerprinting))
        return {QStringLiteral("Fingerprinting ") + Summary::number(found->percent()) + u'%', std::nullopt};
    // Only a drive with no status gets past this line; what follows names its role instead,
    // without a dot.
    if (const std::optional<Status> status = model.summary().status(drive)) return {detailLine(model, drive, *status), status};
    switch (drive.role) {
    case DriveRole::backup: return {QStringLiteral("Backup drive"), std::nullopt};
    case DriveRole::working:
        return {drive.isComputerFolder() ? QStringLiteral("Working folder") : QStringLiteral("Working drive"),
                std::nullopt};
    case DriveRole::card: {
        const auto* found = cardValue(model.card(drive.uuid), &CardSession::check1);
        if (found && found->waiting) return {QStringLiteral("Not checked yet"), std::nullopt};
        // An empty slot: the card's row then shows its name alone.
        return {};
    }
    default: return {};
    }
}

std::vector<DriveRecord> driveRows(AppModel& model, const std::optional<DriveRecord>& card) {
    std::vector<DriveRecord> rows;
    for (const DriveRecord& d : model.driveList().all()) {
        // Without a mount the drive isn't plugged in. The popover's own card is left out, since
        // the card block already shows it.
        if (!pluggedValue(model.plugged(d.uuid), &DriveSession::mount) || (card && card->uuid == d.uuid)) continue;
        // Volumes sharing an id show once, by their own line.
        if (model.driveList().pluggedAsTwin(d.uuid)) continue;
        if (d.role == DriveRole::card || d.role == DriveRole::working || d.role == DriveRole::backup) rows.push_back(d);
    }
    return rows;
}

std::vector<std::pair<QString, AppModel::OtherDrive>> otherVolumes(AppModel& model) {
    std::vector<std::pair<QString, AppModel::OtherDrive>> rows;
    const std::optional<AppModel::PendingDrive>& asked = model.roleQuestions().asked();
    for (const DriveSession* volume : model.volumeMarks().others()) {
        // The volume being asked about is left out, as the question itself stands for it. other()
        // is dereferenced, so this relies on others() giving only volumes that have it set.
        if (!asked || asked->id != volume->id()) rows.emplace_back(volume->id(), *volume->other());
    }
    // Stable, because PopoverDrives builds its key in this order: equal names changing places
    // would count as a change and rebuild the rows.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return Text::plainLess(a.second.name, b.second.name); });
    return rows;
}

}  // namespace PopoverPresenter
