/*
 * Decides how far the user may move through the wizard and carries the finished draft to the
 * catalog. Problems are worked out afresh from the draft on each question, and both moving and
 * saving depend on them. setupUse either saves at once or stops at a step asking about the top
 * folder, which setupCreateTop, setupSave or setupCancelTop answers. Both ways of saving go
 * through writeSetup, and setupWriting_ keeps two writes from overlapping. Closing clears
 * folderSetup_ before the held card pop-up is released, since that release is refused while a
 * set-up is open.
 */
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Shoots/NewShootCreate.h"

#include <algorithm>
#include <exception>

// The folder set-up's pages: what keeps each from going on, which pages the
// user may move to, saving the layout, making its top folder on the drive,
// closing, and the card pop-up held back while the set-up window showed.

namespace {

using Page = ModelRecords::FolderSetup::Page;
using SetupPlace = ModelRecords::FolderSetup::Place;

QString quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

}  // namespace

// Returns the first thing wrong with the chosen place, or nothing when it will do. Checks on the
// drive's own contents come last and are left out for a computer folder; the one for an existing
// folder also needs the drive mounted.
std::optional<QString> AppModel::setupPlaceProblem() const {
    onModelThread();
    if (!folderSetup_) return std::nullopt;
    const FolderSetup& s = *folderSetup_;
    switch (s.place.kind) {
    case SetupPlace::Kind::existing:
        if (s.place.path.isEmpty()) return QStringLiteral("Pick a folder.");
        return std::nullopt;
    case SetupPlace::Kind::top: return std::nullopt;
    case SetupPlace::Kind::newFolder: break;
    }
    const QString name = ModelRecords::trimSpacesAndTabs(s.place.name);
    if (name.isEmpty()) return QStringLiteral("Type a name for the folder.");
    // nameProblem supplies the rest of a sentence, so its text must read on from "The name " and
    // carry no full stop.
    if (const std::optional<QString> problem = NewShoot::nameProblem(name))
        return QStringLiteral("The name ") + *problem + u'.';
    if (s.isComputer) return std::nullopt;
    if (FolderTemplate::reservedAtTop(name))
        return quoted(name) + QStringLiteral(" is a camera's or the drive's own folder name. Pick another.");
    if (const auto mount = mounts().find(s.drive); mount != mounts().end()) {
        if (const std::optional<QString> there = NewShoot::existingName(name, mount->second)) {
            // The message quotes the name as existingName returned it, not as typed, so the user
            // can find it in the list.
            return QStringLiteral("There's already a ") + quoted(*there) + QStringLiteral(" folder on ") + s.name +
                   QStringLiteral(". Pick it in \u201CA folder already on ") + s.name + QStringLiteral("\u201D instead.");
        }
    }
    return std::nullopt;
}

QStringList AppModel::setupProblems(FolderSetup::Page page) const {
    onModelThread();
    if (!folderSetup_) return {};
    const FolderTemplate& draft = folderSetup_->draft;
    QStringList problems;
    switch (page) {
    case Page::place:
        if (const auto p = setupPlaceProblem()) problems << *p;
        break;
    case Page::grouping: {
        // Problems of other pages are masked on a copy: a preset's inside folders and a dated,
        // named project folder stand in for the draft's own. What remains concerns the levels,
        // which this page can mend.
        FolderTemplate t = draft;
        t.inside = FolderTemplate::presets().front().template_.inside;
        t.shootName = true;
        t.withoutDate.reset();
        problems = sentences(t.problems());
        break;
    }
    case Page::name:
        // An unset withoutDate does not equal true, so a layout with neither that flag nor a
        // project name passes: its folder is named by the date.
        if (draft.withoutDate == true && !draft.shootName)
            problems << QStringLiteral("The project folder needs a date, a project name, or both.");
        break;
    case Page::inside: {
        // Levels are emptied and the date is put back, so that faults in grouping or naming don't
        // block this page.
        FolderTemplate t = draft;
        t.levels.clear();
        t.withoutDate.reset();
        problems = sentences(t.problems());
        break;
    }
    case Page::review:
        if (const auto p = setupPlaceProblem()) problems << *p;
        problems << sentences(draft.problems());
        break;
    }
    return problems;
}

auto AppModel::setupReachable() const -> FolderSetup::Page {
    onModelThread();
    // The pages must be tried in wizard order, as the first with a problem is the furthest one can
    // go. If grouping and inside both have problems, the answer is grouping.
    for (Page p : {Page::place, Page::grouping, Page::name, Page::inside}) {
        if (!setupProblems(p).isEmpty()) return p;
    }
    return Page::review;
}

void AppModel::setupGo(FolderSetup::Page page) {
    onModelThread();
    if (!folderSetup_) return;
    // Going back is allowed whatever the problems; a move forward stops at the reachable page.
    // With grouping the furthest reachable, name is refused from grouping but accepted from
    // review. The comparison needs Page's values to follow the wizard's order.
    if (page > setupReachable() && page > folderSetup_->page) return;
    folderSetup_->visited.insert(folderSetup_->page);
    folderSetup_->page = page;
    folderSetup_->error.reset();
    announce(Field::folderSetup);
}

void AppModel::setupNext() {
    onModelThread();
    if (!folderSetup_) return;
    const Page current = folderSetup_->page;
    // Looks at the current page's own problems; setupGo then also checks the pages before it.
    if (current == Page::review || !setupProblems(current).isEmpty()) return;
    setupGo(static_cast<Page>(static_cast<int>(current) + 1));
}

void AppModel::setupBack() {
    onModelThread();
    if (!folderSetup_ || folderSetup_->page == Page::place) return;
    setupGo(static_cast<Page>(static_cast<int>(folderSetup_->page) - 1));
}

AppModel::Task AppModel::setupUse() {
    onModelThread();
    if (!folderSetup_ || setupWriting_) return Tasks::done();
    // Checked again here because the review can be open while the draft still has problems. They
    // are shown as one text and nothing is written.
    if (const QStringList problems = setupProblems(Page::review); !problems.isEmpty()) {
        folderSetup_->error = problems.join(u' ');
        announce(Field::folderSetup);
        return Tasks::done();
    }
    if (!folderSetup_->isComputer) {
        const auto mount = mounts().find(folderSetup_->drive);
        // Making a folder on the drive needs the user's word, so this shows the question and ends
        // without writing. An existing top folder, an unmounted drive or a layout without a top
        // folder goes straight to saving.
        if (const std::optional<QString> top = folderSetup_->draft.topFolder();
            top && mount != mounts().end() && !NewShoot::existingName(*top, mount->second)) {
            folderSetup_->step = FolderSetup::Step::createTop;
            announce(Field::folderSetup);
            return Tasks::done();
        }
    }
    return writeSetup(false);
}

AppModel::Task AppModel::setupSave() {
    onModelThread();
    return writeSetup(false);
}

AppModel::Task AppModel::setupCreateTop() {
    onModelThread();
    return writeSetup(true);
}

AppModel::Task AppModel::writeSetup(bool makeTop) {
    if (!folderSetup_ || setupWriting_) return Tasks::done();
    struct SetupWrite {
        QString drive;
        FolderTemplate layout;
        std::optional<QString> mount;  // where the top folder is made
        std::exception_ptr refused;
        QString refusedDoing;
    };
    // The write gets its own copy of the draft, so edits made while it runs do not reach the
    // catalog.
    SetupWrite write{folderSetup_->drive, folderSetup_->draft, std::nullopt, nullptr, {}};
    if (makeTop) {
        const auto mount = mounts().find(write.drive);
        // Returns before setupWriting_ is set; the other way round the flag would stay up with no
        // flow to clear it, and later saves would be turned away.
        if (mount == mounts().end()) return Tasks::done();
        write.mount = mount->second;
    }
    setupWriting_ = true;
    Catalog* catalog = catalog_.get();
    // Taken before the record is moved from. Arguments are evaluated in no fixed order, so reading
    // write.drive in the call itself could find it empty.
    const QString drive = write.drive;
    const Task written =
        Flow<SetupWrite>(this, userInitiated_, QStringLiteral("keeping the folder setup of ") + drive, std::move(write))
            .step(
                [catalog](SetupWrite& w, const WorkContext&) {
                    try {
                        // The folder comes before the layout, so a failure here leaves no saved
                        // layout naming a folder that was not made.
                        if (w.mount) NewShoot::createTopFolder(w.layout, *w.mount, w.drive, *catalog, true);
                    } catch (const std::exception&) {
                        w.refused = std::current_exception();
                        w.refusedDoing = QStringLiteral("making the top folder on ") + w.drive;
                        return;  // nor is the layout saved
                    }
                    try {
                        w.layout.save(w.drive, *catalog);
                    } catch (const std::exception&) {
                        w.refused = std::current_exception();
                        w.refusedDoing = QStringLiteral("keeping the folder setup of ") + w.drive;
                    }
                },
                [this](SetupWrite& w) {
                    // A successful save is recorded even if the set-up has been closed since;
                    // setupSaved checks for that itself.
                    if (!w.refused) return setupSaved(w.drive, w.layout);
                    QString told;
                    try {
                        std::rethrow_exception(w.refused);
                    } catch (const std::exception&) {
                        // Called inside the catch block, where the rethrown exception is the
                        // current one; the call itself passes just what was being done.
                        told = ModelFailure::toldNotMade(w.refusedDoing);
                    }
                    // A set-up closed meanwhile is not told.
                    if (!folderSetup_ || folderSetup_->drive != w.drive) return;
                    folderSetup_->error = told;
                    announce(Field::folderSetup);
                })
            .start([this](SetupWrite&, const FlowResult&) { setupWriting_ = false; });
    return trackJob([written] { return written; });
}

void AppModel::setupSaved(const QString& drive, const FolderTemplate& layout) {
    // The sheets show the saved layout at once, and as read back once that lands.
    ++layoutsSaved_;
    // Stored after the counter goes up, so a readLayouts begun before this save sees a changed
    // count and leaves this layout alone.
    knownDrives_.open(drive).layout = layout;
    announce(Field::sheetFacts);
    readSheetFacts(drive);
    // The window may by now be closed or show another drive, whose step must not jump to done.
    if (folderSetup_ && folderSetup_->drive == drive) {
        folderSetup_->error.reset();
        folderSetup_->step = FolderSetup::Step::done;
        announce(Field::folderSetup);
    }
    // The cards going to the drive learn its layout, and that it is set up.
    for (const auto& [card, result] : cards_.values(&CardSession::check1)) trackJob([this, card = card] { return readCardFacts(card); });
    // Views that read layouts from the catalog read them again.
    emit modelChanged();
}

void AppModel::setupCancelTop() {
    onModelThread();
    if (!folderSetup_) return;
    folderSetup_->step = FolderSetup::Step::build;
    folderSetup_->error.reset();
    announce(Field::folderSetup);
}

void AppModel::finishFolderSetup() {
    onModelThread();
    ++setupsAsked_;  // nor does one still waiting for its layout open
    cancelSetupScan();
    // Clearing the state must come before the last call, as releaseHeldPopup does nothing while a
    // set-up is there.
    publish(folderSetup_, std::optional<FolderSetup>(), Field::folderSetup);
    hooks_.windows.closeSetup();
    releaseHeldPopup();
}

// Clears up after the window has gone, with or without a set-up in it. The intro is ended as well,
// since it too would hold the pop-up back. If the caller does not want the pop-up, the held card
// is forgotten.
void AppModel::setupWindowClosed(bool popUpHeld) {
    onModelThread();
    ++setupsAsked_;  // nor does one still waiting for its layout open
    if (folderSetup_) {
        cancelSetupScan();
        publish(folderSetup_, std::optional<FolderSetup>(), Field::folderSetup);
    }
    if (intro_) setIntro(std::nullopt);
    setComputerSetup(false);
    if (popUpHeld)
        releaseHeldPopup();
    else
        heldPopup_.reset();
}

void AppModel::releaseHeldPopup() {
    onModelThread();
    if (intro_ || folderSetup_ || !heldPopup_) return;
    const QString card = *heldPopup_;
    // Forgotten before the checks below, so a card that no longer qualifies is not brought up by a
    // later release.
    heldPopup_.reset();
    const std::vector<DriveRecord> cards = connectedCards();
    const bool connected =
        std::any_of(cards.begin(), cards.end(), [&](const DriveRecord& d) { return d.uuid == card; });
    // The card needs both a check result and a connection; an open role prompt calls for attention
    // even without them.
    if ((cards_.has(card, &CardSession::check1) && connected) || rolePrompt_) hooks_.windows.needsAttention(card);
}
