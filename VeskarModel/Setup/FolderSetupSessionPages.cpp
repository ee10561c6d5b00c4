#include "VeskarModel/Setup/FolderSetupSession.h"

#include "Common/Problem.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Setup/SetupServices.h"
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

QString reservedText(const QString& name) {
    return quoted(name) + QStringLiteral(" is a camera's or the drive's own folder name. Pick another.");
}

// A layout whose first level is a fixed folder makes that folder at the top of
// the drive. A new folder's name is held to the reserved names by the place;
// the same folder reached by a custom grouping at the top is held here.
std::optional<QString> reservedTopProblem(const ModelRecords::FolderSetup& s) {
    if (s.isComputer || s.place.kind == SetupPlace::Kind::newFolder) return std::nullopt;
    const std::optional<QString> top = s.draft.topFolder();
    if (!top || !FolderTemplate::reservedAtTop(*top)) return std::nullopt;
    return reservedText(ModelRecords::trimSpacesAndTabs(*top));
}

}  // namespace

std::optional<QString> FolderSetupSession::setupPlaceProblem() const {
    onThread();
    if (!setup_) return std::nullopt;
    const FolderSetup& s = *setup_;
    switch (s.place.kind) {
    case SetupPlace::Kind::existing:
        if (s.place.path.isEmpty()) return QStringLiteral("Pick a folder.");
        return std::nullopt;
    case SetupPlace::Kind::top: return std::nullopt;
    case SetupPlace::Kind::newFolder: break;
    }
    const QString name = ModelRecords::trimSpacesAndTabs(s.place.name);
    if (name.isEmpty()) return QStringLiteral("Type a name for the folder.");
    if (const std::optional<QString> problem = NewShoot::nameProblem(name))
        return QStringLiteral("The name ") + *problem + u'.';
    if (s.isComputer) return std::nullopt;
    if (FolderTemplate::reservedAtTop(name)) return reservedText(name);
    // Answered from the drive's top as read off this thread: the pages ask on every redraw.
    if (const std::optional<QString> there = onTop(name)) {
        return QStringLiteral("There's already a ") + quoted(*there) + QStringLiteral(" folder on ") + s.name +
               QStringLiteral(". Pick it in \u201CA folder already on ") + s.name + QStringLiteral("\u201D instead.");
    }
    return std::nullopt;
}

QStringList FolderSetupSession::setupProblems(FolderSetup::Page page) const {
    onThread();
    if (!setup_) return {};
    const FolderTemplate& draft = setup_->draft;
    QStringList problems;
    switch (page) {
    case Page::place:
        if (const auto p = setupPlaceProblem()) problems << *p;
        break;
    case Page::grouping: {
        FolderTemplate t = draft;
        t.inside = FolderTemplate::presets().front().template_.inside;
        t.shootName = true;
        t.withoutDate.reset();
        problems = sentences(t.problems());
        if (const auto p = reservedTopProblem(*setup_)) problems << *p;
        break;
    }
    case Page::name:
        if (draft.withoutDate == true && !draft.shootName)
            problems << noDateOrNameText();
        break;
    case Page::inside: {
        FolderTemplate t = draft;
        t.levels.clear();
        t.withoutDate.reset();
        problems = sentences(t.problems());
        break;
    }
    case Page::review:
        if (const auto p = setupPlaceProblem()) problems << *p;
        if (const auto p = reservedTopProblem(*setup_)) problems << *p;
        problems << sentences(draft.problems());
        break;
    }
    return problems;
}

auto FolderSetupSession::setupReachable() const -> FolderSetup::Page {
    onThread();
    for (Page p : {Page::place, Page::grouping, Page::name, Page::inside}) {
        if (!setupProblems(p).isEmpty()) return p;
    }
    return Page::review;
}

void FolderSetupSession::setupGo(FolderSetup::Page page) {
    onThread();
    if (!setup_) return;
    if (page > setupReachable() && page > setup_->page) return;
    setup_->visited.insert(setup_->page);
    setup_->page = page;
    setup_->error.reset();
    tell();
}

void FolderSetupSession::setupNext() {
    onThread();
    if (!setup_) return;
    const Page current = setup_->page;
    if (current == Page::review || !setupProblems(current).isEmpty()) return;
    setupGo(static_cast<Page>(static_cast<int>(current) + 1));
}

void FolderSetupSession::setupBack() {
    onThread();
    if (!setup_ || setup_->page == Page::place) return;
    setupGo(static_cast<Page>(static_cast<int>(setup_->page) - 1));
}

FolderSetupSession::Task FolderSetupSession::setupUse() {
    onThread();
    if (!setup_ || writingIn_ == opened_) return Tasks::done();
    if (const QStringList problems = setupProblems(Page::review); !problems.isEmpty()) {
        setup_->error = problems.join(u' ');
        tell();
        return Tasks::done();
    }
    if (!setup_->isComputer) {
        // A top folder not among the names read is offered to be made; making
        // it refuses one that is there after all.
        const std::optional<QString> mount = services_.mountOf(setup_->drive);
        if (const std::optional<QString> top = setup_->draft.topFolder(); top && mount && !onTop(*top)) {
            setup_->step = FolderSetup::Step::createTop;
            tell();
            return Tasks::done();
        }
    }
    return writeSetup(false);
}

FolderSetupSession::Task FolderSetupSession::setupSave() {
    onThread();
    return writeSetup(false);
}

FolderSetupSession::Task FolderSetupSession::setupCreateTop() {
    onThread();
    return writeSetup(true);
}

FolderSetupSession::Task FolderSetupSession::writeSetup(bool makeTop) {
    if (!setup_ || writingIn_ == opened_) return Tasks::done();
    struct SetupWrite {
        QString drive;
        FolderTemplate layout;
        std::optional<QString> mount;  // where the top folder is made
        std::exception_ptr refused;
        QString refusedDoing;
    };
    SetupWrite write{setup_->drive, setup_->draft, std::nullopt, nullptr, {}};
    if (makeTop) {
        write.mount = services_.mountOf(write.drive);
        if (!write.mount) return Tasks::done();
    }
    const int64_t opened = opened_;
    writingIn_ = opened;
    // A write of a set-up closed meanwhile still runs: this one is written
    // after it, so the layout kept is the one the user sees now.
    const Task before = lastWrite_.value_or(Tasks::done());
    Catalog* catalog = &services_.catalog();
    const QString drive = write.drive;
    const Task written =
        Flow<SetupWrite>(this, services_.setupPool(), QStringLiteral("keeping the folder setup of ") + drive, std::move(write))
            .await([before](SetupWrite&) { return before; })
            .step(
                [catalog](SetupWrite& w, const WorkContext&) {
                    try {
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
                [this, opened](SetupWrite& w) {
                    // The drive's top is read again after a top folder was made, or refused.
                    if (w.mount && setup_ && setup_->drive == w.drive) readTop();
                    // A set-up opened after the one this was asked in (the window
                    // closed meanwhile) is neither moved on nor told.
                    const bool shown = setup_ && opened == opened_;
                    if (!w.refused) return setupSaved(w.drive, w.layout, shown);
                    QString told;
                    try {
                        std::rethrow_exception(w.refused);
                    } catch (const std::exception&) {
                        told = ModelFailure::toldNotMade(w.refusedDoing);
                    }
                    if (!shown) return;
                    setup_->error = told;
                    tell();
                })
            .start([this, opened](SetupWrite&, const FlowResult&) {
                if (writingIn_ == opened) writingIn_.reset();
            });
    lastWrite_ = written;
    return services_.trackJob([written] { return written; });
}

void FolderSetupSession::setupSaved(const QString& drive, const FolderTemplate& layout, bool shown) {
    if (shown) {
        // A change made while it was written was not kept: the done step
        // shows the layout that was.
        if (setup_->draft != layout) {
            setup_->draft = layout;
            setupFromDraft();
        }
        setup_->error.reset();
        setup_->step = FolderSetup::Step::done;
        tell();
    }
    services_.layoutSaved(drive, layout);
}

void FolderSetupSession::setupCancelTop() {
    onThread();
    if (!setup_) return;
    setup_->step = FolderSetup::Step::build;
    setup_->error.reset();
    tell();
}

void FolderSetupSession::finishFolderSetup() {
    onThread();
    ++asked_;  // nor does one still waiting for its layout open
    ++opened_;
    cancelSetupScan();
    publish(std::nullopt);
    services_.setupFinished();
}

void FolderSetupSession::close() {
    onThread();
    ++asked_;  // nor does one still waiting for its layout open
    if (!setup_) return;
    ++opened_;
    cancelSetupScan();
    publish(std::nullopt);
}

