/*
 * Builds the model and brings it into service. openStore() settles which store is used, live()
 * makes the model over it and switches on what runs by itself, and the constructors do the work
 * common to both kinds of model. The constructor makes the parts in the order their references to
 * each other demand, reads and repairs the boards and settings through load(), then makes the
 * parts that follow the load. Parts call back through FeatureHost and through "reach" structs of
 * functions that look up the model's members when called. What goes wrong on the way is gathered
 * in problem_.
 */
#include "Common/JsonKit.h"
#include "Common/Log.h"
#include "Common/ProgramSettings.h"
#include "Common/WakeAfter.h"
#include "Platform/BootTimer.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleCore/Board/MissingShotList.h"
#include "WendleModel/Formatting/BoardFormatting.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/Studio/SettingsWrites.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Phones/PhoneTicks.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/Links/BoardLinks.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleModel.h"
#include "WendleCore/Board/BoardParents.h"
#include "WendleCore/Board/ColumnParents.h"
#include "WendleCore/Board/ShotIds.h"
#include "WendleModel/WendleWords.h"
#include "WendleSync/WendleSync.h"
#include "WendleWriting/LocalServerWriter.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QTimer>

namespace wendle {

namespace {

// This computer's id: "wendleMacID" when it holds 32 hexadecimal digits,
// else a new one kept there first.
QString makeMacID() {
    // Anchored at both ends: "$" alone would let a line break after the digits through.
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-fA-F]{32}")));
    // A missing setting reads as an empty string, which fails the pattern like any damaged value
    // and leads to a new id. An id kept in capitals is accepted and returned in small letters, so
    // the same computer gives the same text either way.
    const QString kept = ProgramSettings::value(QStringLiteral("wendleMacID")).toString();
    if (hex.match(kept).hasMatch()) return kept.toLower();
    // Id128 writes the UUID without braces or hyphens: exactly 32 digits, which the pattern
    // accepts at the next start. The default form has 38 characters and would be replaced at every
    // start.
    const QString id = QUuid::createUuid().toString(QUuid::Id128).toLower();
    ProgramSettings::setValue(QStringLiteral("wendleMacID"), id);
    return id;
}

// The problem the load left, and then a sentence for each of the user's own
// side files it set aside or could not read: all told at once.
std::optional<QString> withSideFilesTold(std::optional<QString> problem, const Storage* storage) {
    // Without a store there are no side files to ask about, so the problem goes back unchanged.
    if (!storage) return problem;
    QStringList told;
    if (problem) told << *problem;
    for (const Storage::SetAside& aside : storage->setAside())
        if (std::optional<QString> words = WendleWords::sideFileSetAside(aside)) told << *words;
    for (const QString& file : storage->unreadSideFiles())
        if (std::optional<QString> words = WendleWords::sideFileUnread(file)) told << *words;
    if (told.isEmpty()) return std::nullopt;
    // A blank line parts the messages: a load problem, one file set aside and one unread give
    // three paragraphs, in that order. A side file that WendleWords has no words for adds nothing.
    return told.join(QStringLiteral("\n\n"));
}

}  // namespace

// A model made this way is not live: its switch-offs are not retried, and none of the steps that
// live() takes after construction are run.
WendleModel::WendleModel(std::shared_ptr<Storage> storage, Setup setup) : WendleModel(std::move(storage), std::move(setup), false) {}

WendleModel::WendleModel(std::shared_ptr<Storage> storage, Setup setup, bool live)
    : clock_(std::move(setup.clock)),
      shareServer_(std::move(setup.shareServer)),
      storage_(std::move(storage)),
      quitSaveWait_(setup.quitSaveWait) {
    // Read before the default is filled in below, since afterwards clock_.after is set in either
    // case. It decides whether sharing and the phone ticks wait on BootTimer or on the clock that
    // was given.
    const bool ownClock = !clock_.after;
    if (!clock_.now) clock_.now = [] { return Date::now(); };
    if (!clock_.after)
        clock_.after = [this](double seconds, std::function<void()> wake) {
            WakeAfter::wake(this, seconds, std::move(wake));
        };
    // From the program's settings as held in memory: made at every call, and
    // never waiting on the disk after the first.
    if (!shareServer_) shareServer_ = [setting = ShareSetting()] { return WendleSync::shareServer(setting); };
    isTyping_ = [] { return false; };
    // Several parts take references to others, so the order is binding: pictures_ needs shots_,
    // colours_ and drops_ need pictures_, and clipboard_ needs pictures_, videos_, drops_ and
    // picking_. Moving a part above one it names would dereference an empty pointer.
    trash_ = std::make_unique<BoardTrash>(static_cast<FeatureHost&>(*this));
    shots_ = std::make_unique<BoardShots>(static_cast<FeatureHost&>(*this));
    pictures_ = std::make_unique<BoardPictures>(static_cast<FeatureHost&>(*this), *shots_);
    colours_ = std::make_unique<BoardColours>(static_cast<FeatureHost&>(*this), *pictures_);
    arranging_ = std::make_unique<BoardArranging>(static_cast<FeatureHost&>(*this));
    sections_ = std::make_unique<BoardSections>(static_cast<FeatureHost&>(*this));
    videos_ = std::make_unique<BoardVideos>(static_cast<FeatureHost&>(*this), std::move(setup.frames));
    drops_ = std::make_unique<BoardDrops>(static_cast<FeatureHost&>(*this), *pictures_, *videos_);
    lines_ = std::make_unique<BoardLines>(static_cast<FeatureHost&>(*this));
    cards_ = std::make_unique<BoardCards>(static_cast<FeatureHost&>(*this), *colours_);
    formatting_ = std::make_unique<BoardFormatting>(static_cast<FeatureHost&>(*this));
    picking_ = std::make_unique<BoardPicking>(static_cast<FeatureHost&>(*this), *videos_, *sections_, *shots_);
    clipboard_ = std::make_unique<BoardClipboard>(static_cast<FeatureHost&>(*this), *pictures_, *videos_, *drops_,
                                                  *picking_);
    documentCards_ = std::make_unique<BoardDocuments>(static_cast<FeatureHost&>(*this));
    budgets_ = std::make_unique<BoardBudgets>(static_cast<FeatureHost&>(*this), *documentCards_);
    // Has to come before the write-ups and the briefs, which both take the writer out of writing_.
    makeWriting(std::move(setup.writer), setup.writerSettings);
    writeUps_ = std::make_unique<BoardWriteUps>(static_cast<FeatureHost&>(*this), writing_->sharedWriter());
    briefs_ = std::make_unique<BoardBriefs>(static_cast<FeatureHost&>(*this), *documentCards_, writing_->sharedWriter());
    sharing_ = std::make_unique<BoardSharing>(static_cast<FeatureHost&>(*this), sharingReach(ownClock, live));
    phones_ = std::make_unique<BoardPhones>(static_cast<FeatureHost&>(*this), *sharing_, phonesReach());
    // The check that live() makes once at the start is made again whenever sharing signals
    // serverKept.
    connect(sharing_.get(), &BoardSharing::serverKept, this, &WendleModel::forgetSharesIfServerChanged);
    links_ = std::make_unique<BoardLinks>(static_cast<FeatureHost&>(*this));
    HandoffReach handoffReach;
    handoffReach.shareServer = [this] { return shareServer(); };
    handoffReach.macID = [this] { return macID(); };
    handoffReach.shootDayReplaced = [this](const QUuid& board) {
        sharing().switchOffs().shootDayReplaced(board, shareServer());
    };
    // A scope with no entry in documents_ has no steps to forget and is passed over.
    handoffReach.forgetHistory = [this](const UndoScope& scope) {
        if (const auto found = documents_.find(scope); found != documents_.end()) found->second->forgetSteps();
    };
    handoffReach.written = [this](std::function<void(std::optional<QString>)> then) { writeThen(std::move(then)); };
    // Names with no write under way are left out, so the list may be shorter than the set of
    // names, or empty.
    handoffReach.pictureWrites = [this](const std::set<QString>& names) {
        std::vector<QFuture<void>> writes;
        for (const QString& name : names)
            if (std::optional<QFuture<void>> writing = pictures_->pasted().writing(name)) writes.push_back(*writing);
        return writes;
    };
    handoff_ = std::make_unique<BoardHandoff>(static_cast<FeatureHost&>(*this), std::move(setup.handoffLock),
                                              std::move(handoffReach));
    printing_ = std::make_unique<BoardPrinting>(static_cast<FeatureHost&>(*this), drawings_, *budgets_);
    // A live model that was given no link previews keeps what links_ was made with. Any other
    // model has its previews set even when none were given, so the empty value replaces them.
    if (setup.linkPreviews || !live) links_->setLinkPreviews(std::move(setup.linkPreviews));
    search_ = std::make_unique<BoardSearch>(static_cast<FeatureHost&>(*this), std::move(setup.pictureWords));
    subBoards_ = std::make_unique<SubBoards>(static_cast<FeatureHost&>(*this), *sharing_, *phones_, *videos_);
    studio_ = std::make_unique<StudioChanges>(static_cast<FeatureHost&>(*this));
    saves_ = std::make_unique<SaveQueue>([this](const SaveQueue::Ended& ended) { saveEnded(ended); }, this);
    pictures_->pasted().setOverdueLanded([this] { followSaveState(); });
    macID_ = makeMacID();
    // Runs after the parts above are made and before phoneTicks_, layouts_ and removals_. It may
    // set problem_ and boardsUnread_, and it makes settingsWrites_.
    load();
    phoneTicks_ = std::make_unique<PhoneTicks>(static_cast<FeatureHost&>(*this), phoneTicksReach(ownClock));
    layouts_ = std::make_unique<SavedLayouts>(static_cast<FeatureHost&>(*this));
    // Done after load(), so that the problem found there comes first and the side files are told
    // below it.
    problem_ = withSideFilesTold(std::move(problem_), storage_.get());
    RemovalsReach removalsReach;
    removalsReach.boardsSaved = [this] { return saveState() == SaveState::saved; };
    // Looked up at each call, like the other two: these answers change while the program runs.
    // Without a store settingsWrites_ is never made, and storedLogo then answers none.
    removalsReach.boardsAllRead = [this] { return !boardsUnread_; };
    // After a failed write, the logo the file still names, not the one in memory.
    removalsReach.storedLogo = [this] { return settingsWrites_ ? settingsWrites_->storedLogo() : std::nullopt; };
    removals_ = std::make_unique<FileRemovals>(static_cast<FeatureHost&>(*this), *layouts_, std::move(removalsReach));
    // The shot lists and the old trash come last, when every part made above exists and the boards
    // are loaded.
    fixUpShotLists();
    trash_->emptyOldTrash();
}

// Defaulted here, where the headers of the parts are included: destroying a unique_ptr needs the
// complete type of what it holds.
WendleModel::~WendleModel() = default;

void WendleModel::onModelThread() const {
    // Checked only where Qt's asserts are compiled in; a build with QT_NO_DEBUG goes on without a
    // word.
    Q_ASSERT_X(QThread::currentThread() == thread(), "WendleModel", "used off the thread that owns the model");
}

// Without a store it leaves the boards empty and makes no settingsWrites_. A throw while reading
// or repairing the boards is caught here, and the settings are still read afterwards.
void WendleModel::load() {
    if (!storage_) return;
    try {
        std::vector<Board> loaded = storage_->loadBoards();
        // Two boards sharing an id would open as one, and be deleted as one:
        // the later one takes an id of its own, saved so with the next change.
        for (const QUuid& id : BoardParents::repairIds(loaded))
            qCWarning(lcModel) << "a board shared the id" << id << "with another; it has one of its own";
        // A board whose parent is gone, or whose parents go round in a loop,
        // would show on no screen: it stands as a project, saved so with the
        // next change. A parent that is one of the entries the load kept
        // unread (by that entry's own id) stays.
        QSet<QUuid> keptIds;
        // The kept entries are raw text, so each is parsed just far enough to find its id. Text
        // that does not parse, is no object, or has an "id" that is missing, not a string or not a
        // UUID is skipped; QUuid turns a malformed string into the null id.
        for (const std::string& text : storage_->keptBoards()) {
            const auto entry = JsonKit::parse(text);
            if (!entry.ok() || !entry->is_object()) continue;
            const auto id = entry->find("id");
            if (id != entry->end() && id->is_string())
                if (const QUuid kept(QString::fromStdString(id->get<std::string>())); !kept.isNull()) keptIds.insert(kept);
        }
        const auto kept = [&keptIds](const QUuid& id) { return keptIds.contains(id); };
        for (const QUuid& id : BoardParents::repair(loaded, kept))
            qCWarning(lcModel) << "board" << id << "hung below no board anyone can reach; it stands as a project";
        // So would a card inside itself or inside a card its board does not
        // hold: it lies on the board, saved so with the next change.
        // Two scenes or two shots of a board sharing an id would be reached as
        // one: the later one takes an id of its own, saved so with the next change.
        for (Board& b : loaded) {
            for (const QUuid& card : ColumnParents::repair(b))
                qCWarning(lcModel) << "card" << card << "of board" << b.id << "sat in no card of its board; it lies on the board";
            for (const QUuid& shot : ShotIds::repair(b))
                qCWarning(lcModel) << "a shot of board" << b.id << "shared the id" << shot << "with another; it has one of its own";
            for (const QUuid& scene : ShotIds::repairScenes(b))
                qCWarning(lcModel) << "a scene of board" << b.id << "shared the id" << scene << "with another; it has one of its own";
        }
        // Filled only once every repair is through, so a throw during the repairs leaves no
        // half-repaired boards behind. From here on a board is const, and a change puts a new one
        // in its place.
        boards_.reserve(loaded.size());
        for (Board& b : loaded) boards_.push_back(std::make_shared<const Board>(std::move(b)));
    } catch (const std::exception& e) {
        // The store refuses to write over a file nobody read; say so once, and
        // keep quiet about the saves it refuses meanwhile.
        qCWarning(lcModel) << "the boards of" << storage_->root() << "cannot be read:" << e.what();
        boardsUnread_ = true;
        problem_ = WendleWords::boardsUnread();
    }
    settings_ = storage_->loadSettings();
    settingsWrites_ = std::make_unique<SettingsWrites>(
        storage_, settings_.logo ? std::optional(settings_.logo->file) : std::nullopt,
        [this](const QString& reason) { setProblem(WendleWords::settingsNotSaved(reason)); });
    // Comes last: a problem the store reports replaces the words set when the boards could not be
    // read.
    if (const auto loadProblem = storage_->loadProblem()) problem_ = WendleWords::loadProblem(*loadProblem);
}

void WendleModel::makeWriting(std::shared_ptr<WritingService> writer, const QString& settingsFile) {
    // The same setting serves the writer made here, the WritingSetup and the judging of the
    // address below. A writer that was handed in is used as it is.
    const WriterSetting setting(settingsFile);
    if (!writer) writer = std::make_shared<LocalServerWriter>(setting);
    writing_ = std::make_unique<WritingSetup>(std::move(writer), setting);
    // Only a server that may be there is looked at; the answer comes later.
    if (WriterAddress::judge(setting.read()).kind == WriterAddress::Kind::here) writing_->probe();
}

// The functions hold only the model's pointer and look up phones_, pictures_ and the rest when
// called. That is why sharing can be given them before phones_ exists, but also why the phone
// functions must not be called until it does.
SharingReach WendleModel::sharingReach(bool ownClock, bool live) {
    SharingReach reach;
    reach.shareServer = [this] { return shareServer_(); };
    reach.drawings = [this]() -> Drawings& { return drawings_; };
    reach.pendingPicture = [this](const QString& name) -> std::optional<QByteArray> {
        return pictures_ ? pictures_->pasted().bytes(name) : std::nullopt;
    };
    reach.liveLinks = [this] { return liveLinks_; };
    // Live waits on the continuous clock, unless the model was given a clock.
    if (ownClock) reach.after = [this](double seconds, std::function<void()> wake) {
        Platform::BootTimer::after(this, seconds, std::move(wake));
    };
    else reach.after = [this](double seconds, std::function<void()> wake) { after(seconds, std::move(wake)); };
    // Switch-offs are retried on the model's clock, by the program's model only.
    reach.switchOffAfter = [this](double seconds, std::function<void()> wake) { after(seconds, std::move(wake)); };
    reach.switchOffRetries = live;
    // The crew phones' half of a push.
    reach.phoneNeedsUpdate = [this](const QUuid& board, const CardHeights& heights) {
        return phones_->phoneNeedsUpdate(board, heights);
    };
    reach.sendToPhone = [this](const QUuid& board, const CardHeights& heights) {
        return phones_->pushToPhone(board, heights);
    };
    return reach;
}

// The phones are made before the load and phoneTicks_ after it. A drop asked for in between finds
// no phoneTicks_ and does nothing.
PhonesReach WendleModel::phonesReach() {
    PhonesReach reach;
    reach.shareServer = [this] { return shareServer_(); };
    reach.drawings = [this]() -> Drawings& { return drawings_; };
    reach.takePhoneTicks = [this](const QUuid& board) { return Task(phoneTicks_->takePhoneTicks(board)); };
    reach.dropTicks = [this](const QUuid& board) {
        if (phoneTicks_) phoneTicks_->dropQueue(board);
    };
    return reach;
}

PhoneTicksReach WendleModel::phoneTicksReach(bool ownClock) {
    PhoneTicksReach reach;
    reach.shareServer = [this] { return shareServer_(); };
    // Only the waiting function is taken from this second reach, so the false for live has no
    // effect here; the ticks wait on the same clock as sharing.
    reach.after = sharingReach(ownClock, false).after;
    reach.applicationActive = [] {
        // A program without a QGuiApplication, such as a console one, has no active state to ask
        // for and counts as active.
        return !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
               QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    return reach;
}

void WendleModel::fixUpShotLists() {
    bool changedAny = false;
    const std::size_t count = boards_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Boards are shared as const, so the list is added to a copy and the pointer swapped;
        // whoever still holds the old pointer sees no change. Boards that lack nothing keep their
        // pointer, and boardsChanged() is called once at most, however many were changed.
        Board copy = *boards_[i];
        if (!addMissingShotList(copy)) continue;
        boards_[i] = std::make_shared<const Board>(std::move(copy));
        changedAny = true;
    }
    if (changedAny) boardsChanged();
}

// Ends in one of four ways: the named store; a temporary one because another program holds the
// folder (heldElsewhere); a temporary one because the folder could not be made; or no store at
// all. In the last three temporary is true, and live() picks its words from these fields.
WendleModel::OpenedStore WendleModel::openStore(const QString& folder) {
    OpenedStore opened;
    try {
        opened.store = Storage::named(folder);
    } catch (const Storage::Problem& p) {
        opened.heldElsewhere = p.kind == Storage::Problem::Kind::inUse;
        if (opened.heldElsewhere) qCWarning(lcModel) << "another program keeps its boards in" << p.text;
        else Log::passedOver(lcModel(), QStringLiteral("making the planning store \"%1\"").arg(folder));
    } catch (const std::exception&) {
        Log::passedOver(lcModel(), QStringLiteral("making the planning store \"%1\"").arg(folder));
    }
    if (!opened.store) {
        // Nothing is kept, but the program goes on: a card copy may be running.
        opened.temporary = true;
        try {
            opened.store = Storage::temporary();
        } catch (const std::exception&) {
            Log::passedOver(lcModel(), QStringLiteral("making a temporary planning store"));
        }
    }
    if (opened.store) opened.store->readAhead();
    return opened;
}

std::unique_ptr<WendleModel> WendleModel::live(const QString& folder, Setup setup) {
    return live(openStore(folder), std::move(setup));
}

std::unique_ptr<WendleModel> WendleModel::live(OpenedStore opened, Setup setup) {
    if (opened.temporary || !opened.store) {
        // The store is copied, not moved, because the choice of words below still tests it. This
        // model gets none of the live steps further down: no kSaveDelay, no live links, no
        // following of the application's state.
        auto model = std::unique_ptr<WendleModel>(new WendleModel(opened.store, std::move(setup), false));
        model->problem_ = !opened.store          ? WendleWords::noFolderAtAll()
                          : opened.heldElsewhere ? WendleWords::boardsOpenElsewhere()
                                                 : WendleWords::folderNotMade();
        return model;
    }

    auto model = std::unique_ptr<WendleModel>(new WendleModel(std::move(opened.store), std::move(setup), true));
    model->saveDelay_ = kSaveDelay;
    // Goes before startLiveLinks(), so the links start only after the check for a changed server.
    model->forgetSharesIfServerChanged();
    model->liveLinks_ = true;
    model->photosInBackground_ = true;
    model->startLiveLinks();
    QPointer<WendleModel> self(model.get());
    // A timer of zero runs from the event loop, not inside live(). With the model as its context
    // it is dropped if the model goes first.
    QTimer::singleShot(0, model.get(), [self] {
        if (self) self->sharing().switchOffs().retrySwitchOffs();
    });
    model->videos().copyVideosIn(std::nullopt);
    QTimer::singleShot(0, model.get(), [self] {
        if (self) self->checkOtherMac();
    });
    model->followApplication();
    return model;
}

// Without a QGuiApplication nothing is connected. Every state other than ApplicationActive, such
// as inactive, hidden or suspended, counts as resigning.
void WendleModel::followApplication() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) appDidBecomeActive();
        else appWillResignActive();
    });
}

}  // namespace wendle
