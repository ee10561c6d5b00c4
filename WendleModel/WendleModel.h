#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/ActiveBox.h"
#include "WendleModel/Arranging/BoardArranging.h"
#include "WendleModel/Colours/BoardColours.h"
#include "WendleModel/Documents/ProjectDocument.h"
#include "WendleModel/Documents/SaveQueue.h"
#include "WendleModel/Drops/BoardDrops.h"
#include "WendleModel/Drawings.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Layouts/SavedLayouts.h"
#include "WendleModel/Links/BoardLinks.h"
#include "WendleModel/LastUndoRecord.h"
#include "WendleModel/Pasteboard.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PictureWordReader.h"
#include "WendleModel/PlanningClock.h"
#include "WendleModel/PlanningScreen.h"
#include "WendleModel/PlanningSetup.h"
#include "WendleModel/Search/BoardSearch.h"
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/Trash/BoardTrash.h"
#include "WendleModel/UndoHistory.h"
#include "WendleModel/WordsRoom.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Viewport.h"
#include "WendleModel/Writing/WritingSetup.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QString>
#include <QUuid>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

class BoardCards;
class BoardClipboard;
class BoardLines;
class BoardPicking;
class StudioChanges;
class SubBoards;
class BoardDocuments;
class BoardBudgets;
class BoardSharing;
class BoardPhones;
class PhoneTicks;
struct PhonesReach;
struct PhoneTicksReach;
class BoardHandoff;
struct SharingReach;
class BoardPrinting;
class BoardWriteUps;
class BoardBriefs;
class BoardFormatting;
class FileRemovals;
class SettingsWrites;

// The planning area's one model object. Every planning view reads it and
// calls its operations. It lives on the GUI thread (the thread that makes it)
// and every public member asserts that thread in debug builds.
//
// Boards are shared immutable values: the model holds each board as a
// `BoardHandle`; a change copies that one board and replaces its handle, so
// undo snapshots share every board they did not see change.
//
// State: fields are read through getters. A published field announces every
// assignment, equal or not, with changed(Field) and then modelChanged(); a
// plain field announces nothing.
//
// Documents: each undo scope (a project, or the home screen's list) is a
// ProjectDocument the model makes when something first changes in it; it
// keeps the scope's undo and redo steps and the step the boards file holds.
//
// Work: the boards are written on one save queue off the GUI thread
// (SaveQueue); results land back on the model's thread. Timers run on the
// clock given at creation, so tests move time by hand.
//
// Feature objects: a feature that owns its state and jobs is an object in a
// folder of its own under WendleModel/ (Shots/BoardShots as shots(), and so on
// for each accessor below; docs/layers.md lists them), made and owned by the
// model and reaching the rest only through FeatureHost, which the model is;
// each says its own changes with its own `changed` signal. The model's own
// members live in source files named for what they do (StartUp.cpp,
// Changes.cpp, Saving.cpp, Focus.cpp ...).
class WendleModel final : public QObject, private FeatureHost {
    Q_OBJECT

public:
    using BoardHandle = std::shared_ptr<const Board>;
    using Boards = UndoHistory::Boards;
    using UndoScope = UndoHistory::Scope;
    using Task = Tasks::Task;

    // The page the planning window shows (PlanningScreen.h).
    using Screen = PlanningScreen;
    // The tab of an open board.
    enum class BoardTab { board, shots };
    // The board and time of the last undo record, for merging typing.
    using LastRecord = LastUndoRecord;
    // Time for the model (PlanningClock.h), and what creation may be given (PlanningSetup.h).
    using Clock = PlanningClock;
    using Setup = PlanningSetup;

    // The published fields.
    enum class Field {
        boards, screen, tab, problem, selection, editing, settings,
        activeBox, pickedShot, pickedSection, marked,
        saveState,
    };
    Q_ENUM(Field)

    // The folder name the program's store lives in.
    static constexpr const char* kFolder = "veskar wendle";
    // How many undo steps each scope keeps.
    static constexpr std::size_t kUndoLimit = 100;
    // Typing within this many seconds of the last record of typing in the same field merges into it.
    static constexpr double kTypingMerge = 1.0;
    // The live model's wait from the first change of a burst to its save.
    static constexpr double kSaveDelay = 0.5;
    // How long going inactive waits for its save to be written.
    static constexpr double kInactiveWait = 0.02;

    // The program's model: its store in the data folder under `folder`, the
    // save delay, live links, the start-up jobs and the application's state
    // followed. When that folder cannot be made, a model on a temporary store
    // that keeps nothing after quitting; when not even that can be made, an
    // empty model without a store that says so. Never fails.
    static std::unique_ptr<WendleModel> live(const QString& folder, Setup setup = {});
    // The program's store opened and the files the model starts with read
    // (Storage::readAhead), on any thread: the program does it off the GUI
    // thread, then makes the model there over it. `temporary` when the folder
    // could not be made and a temporary store stands in; no store when not
    // even that could be made.
    struct OpenedStore {
        std::shared_ptr<Storage> store;
        bool temporary = false;
        bool heldElsewhere = false;  // the named store is another program's now
    };
    static OpenedStore openStore(const QString& folder);
    // live() over a store opened so.
    static std::unique_ptr<WendleModel> live(OpenedStore opened, Setup setup = {});
    // A model on a given store (none: a model that keeps nothing): loaded, with
    // saves at every change, no live links, no jobs, no observers and no
    // link previews fetched (unless the setup gives a fetcher).
    explicit WendleModel(std::shared_ptr<Storage> storage, Setup setup = {});
    ~WendleModel() override;

    // ---- Feature objects: each owns its state and jobs, reaches the rest
    // through the model as its FeatureHost, and says its changes itself ----
    BoardTrash& trash() const { return *trash_; }
    BoardPictures& pictures() const { return *pictures_; }
    BoardSearch& search() const { return *search_; }
    SavedLayouts& layouts() const { return *layouts_; }
    BoardVideos& videos() const { return *videos_; }
    SubBoards& subBoards() const { return *subBoards_; }
    StudioChanges& studio() const { return *studio_; }
    BoardShots& shots() const { return *shots_; }
    BoardDocuments& documents() const { return *documentCards_; }
    BoardBudgets& budgets() const { return *budgets_; }
    // The writer's address and status, as the settings page shows them.
    WritingSetup& writing() const { return *writing_; }
    // The writer the write-up and brief jobs call, on worker threads.
    WritingService& writer() const { return writing_->writer(); }
    BoardSharing& sharing() const { return *sharing_; }
    // The crew's phone links and their shoot-day pages.
    BoardPhones& phones() const { return *phones_; }
    // The shot list's ticks, made here and on the crew's phones, kept in step.
    PhoneTicks& phoneTicks() const { return *phoneTicks_; }
    // A box's notes written up for the client, in the sheet until taken.
    BoardWriteUps& writeUps() const { return *writeUps_; }
    // A client's brief read into the board's boxes, in the sheet until applied.
    BoardBriefs& briefs() const { return *briefs_; }
    BoardLinks& links() const { return *links_; }
    BoardColours& colours() const { return *colours_; }
    BoardArranging& arranging() const { return *arranging_; }
    BoardDrops& drops() const { return *drops_; }
    BoardSections& sections() const { return *sections_; }
    BoardHandoff& handoff() const { return *handoff_; }
    // The Edit commands on the board in front and the cards clips they carry.
    BoardClipboard& clipboard() const { return *clipboard_; }
    // The marquee, Shift-click, group drags, Delete and Space on what is picked.
    BoardPicking& picking() const { return *picking_; }
    // Lines and arrows, and line mode.
    BoardLines& lines() const { return *lines_; }
    // New free cards, changing and moving them.
    BoardCards& cards() const { return *cards_; }
    // The Format menu's commands on notes (Formatting/).
    BoardFormatting& formatting() const { return *formatting_; }
    // Stored files an edit let go, deleted at quit when nothing uses them (Removals/).
    FileRemovals& removals() const { return *removals_; }
    // Changes of the studio settings are still being written to their file.
    bool writingSettings() const;
    // The client preview and the PDF exports (Printing/).
    BoardPrinting& printing() const { return *printing_; }
    // Boards drawn for clients and paper, as the root view installs them.
    Drawings& drawings() { return drawings_; }

    // The clock the model runs on, for views that write times against it: its
    // time, and a wake after some seconds on the model's thread (never once the
    // model is gone).
    Clock clock();

    // ---- Fields ----
    const Boards& boards() const override;
    // A copy of the first board with this id.
    std::optional<Board> board(const QUuid& id) const;
    // The board itself, shared; nothing for an unknown id.
    BoardHandle boardHandle(const QUuid& id) const override;
    const Screen& screen() const;
    void setScreen(Screen value);
    BoardTab tab() const;
    void setTab(BoardTab value);
    const std::optional<QString>& problem() const;
    void setProblem(std::optional<QString> value) override;
    const StudioSettings& settings() const override;
    const QString& macID() const;
    const std::shared_ptr<Storage>& storage() const override;

    // ---- Focus and selection (Focus.cpp) ----
    // One kind of pick at a time: giving a focus field a value takes it from
    // the kinds it excludes (each cleared field announced, fields already
    // empty left alone). Assigning none has no further effect.
    const std::optional<QUuid>& selection() const override;
    void setSelection(std::optional<QUuid> value) override;  // clears box, section, shot
    const std::optional<QUuid>& editing() const override;
    void setEditing(std::optional<QUuid> value) override;  // clears box, section, shot
    const std::optional<ActiveBox>& activeBox() const override;
    void setActiveBox(std::optional<ActiveBox> value) override;  // clears section, shot
    const std::optional<QUuid>& pickedShot() const override;
    // Clears selection and editing, empties `marked` (always announced), then box and section.
    void setPickedShot(std::optional<QUuid> value) override;
    const std::optional<QUuid>& pickedSection() const override;
    void setPickedSection(std::optional<QUuid> value) override;  // clears shot
    const std::set<QUuid>& marked() const override;
    void setMarked(std::set<QUuid> value) override;

    // ---- Viewport and zoom (Zooming.cpp) ----
    // Board y at which free cards begin once a board has sections.
    static constexpr double kSectionsBottom = FeatureHost::kSectionsBottom;
    // The canvas camera and its zoom commands, made with the model and never replaced.
    Viewport& viewport() const;
    double zoom() const override;
    void setZoom(double value) override;
    // The board point at the middle of the canvas.
    Point camera() const override;
    std::optional<Rect> inSight() const override;
    void setCamera(Point value) override;
    // The window shows a board.
    bool isOnBoard() const;

    // ---- Projects and new boards (Projects.cpp) ----
    // The boards without a parent, in the order of boards().
    Boards projects() const;
    // Makes a board from a built-in layout as the first project, one undo step
    // on the home screen, and opens it on its board tab; gives its id.
    QUuid createBoard(const QString& title, const QString& client, LayoutKind layout);
    // Files dropped on the home screen: when any is a movie, photo or
    // document, a new untitled Production board is made (one undo step on the
    // home screen), opens and takes them; otherwise nothing is made and the
    // problem says why. A board that ends up with nothing (its photos or
    // documents could not be read, its movie could not be opened) goes again
    // with its undo step, and the home screen comes back. True when taken.
    bool dropOnHome(const QList<QUrl>& urls);

    // ---- Board changes and undo (Changes.cpp) ----
    // An undoable change of one board: nothing for an unknown or away board or
    // a change that leaves it equal; else one undo record (or typing merged
    // into the last), the edited date stamped, the boards changed.
    void update(const QUuid& id, const std::function<void(Board&)>& change) override;
    // The same change without undo record or edited stamp, also made inside
    // every kept undo and redo snapshot.
    void updateQuietly(const QUuid& id, const std::function<void(Board&)>& change) override;
    // The same change inside the kept snapshots alone (the board as it stands
    // left as it is); nothing for an away board; snapshots it leaves equal stay.
    void updateKeptQuietly(const QUuid& id, const std::function<void(Board&)>& change) override;
    // updateQuietly, or updateKeptQuietly when the board as it stands is left as it is.
    void updateQuietlyOrKept(const QUuid& id, const std::function<void(Board&)>& change) override;
    // Replaces the whole list (adding, removing, ordering boards); the caller
    // records undo first and calls boardsChanged() after.
    void setBoards(Boards value) override;
    void recordUndo(const std::optional<QUuid>& board) override;
    void recordUndo(const QUuid& board, Boards openers) override;
    void recordUndo(const UndoScope& scope, const std::optional<QUuid>& board);
    UndoScope currentScope() const;
    Boards boardsIn(const UndoScope& scope) const;
    bool scopeIsAway() const;
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // The board or its project is on the user's other computer.
    bool isAway(const QUuid& id) const override;
    // The scope's undo history and save state; none for a scope nothing has changed yet.
    const ProjectDocument* document(const UndoScope& scope) const;
    const std::optional<LastRecord>& lastRecord() const;
    // A discrete command clears it first: the change it makes in the same
    // call (before control goes back to the event loop) is a step of its
    // own, which neither the typing before nor the typing after it folds into
    // when both are in the same scope (a step recorded in another scope leaves
    // the typing record of this one as it was).
    void clearLastRecord() override;
    void forgetHistory(const std::optional<QUuid>& project) override;
    // Set by the views: whether the user is typing text.
    void setIsTyping(std::function<bool()> isTyping);
    // Set by the views: the room words written into a section take.
    void setWordsRoom(WordsRoom room);
    void makeRoomForWords(Board& board, const QUuid& section, const QString& key) const override;

    // ---- Saving and clean-up (Saving.cpp) ----
    // The boards against the file, over every document: failed when one is,
    // else waiting when one is, else saved.
    // Announced as Field::saveState when it changes.
    using SaveState = ProjectDocument::SaveState;
    SaveState saveState() const;
    // Why the failed save failed, in the user's words; none unless saveState is failed.
    std::optional<QString> saveFailure() const;
    void boardsChanged() override;
    // Writes the boards on the spot (the model that saves at every change).
    void save();
    // The live model: drops a scheduled save, queues the write and waits for
    // it at most kInactiveWait; the model that saves at every change waits for
    // the queue and saves on the spot.
    void saveNow();
    // As saveNow, but waits until the write has ended, and the pictures
    // pasted before it have been stored, at most the setup's quitSaveWait
    // for both: one still under way then is a failed save (its reason: the
    // disk didn't answer), and ends by itself, still whole, if the disk
    // answers before the program ends.
    void saveAndWait();
    void appDidBecomeActive();
    void appWillResignActive();
    void appWillTerminate();
    // Waits until every write already on the save queue has finished.
    static void waitForSaveQueue();
    // Called on the model's thread each time a save waits for the save queue
    // (quitting among them), before it waits: a test's seam to hold a write
    // until the wait for it began.
    void setSaveWait(std::function<void()> waiting);
    double saveDelay() const;
    // Changes not yet in the file, and no save of them failed.
    bool saveWaiting() const;
    // Changes not in the file, and the last save of them failed.
    bool saveFailed() const;
    bool liveLinks() const;
    bool photosInBackground() const;

    // ---- Continuous edits and the canvas's growth (MergedUpdate.cpp, CanvasGrowth.cpp) ----
    // A continuous edit (a drag in a colour wheel, arrow-key nudges): like
    // update(), but folded into the last undo step while that step is the
    // same continuous edit (`thing` names what it changes) of the same board
    // and less than kMergeWindow seconds old.
    void updateMerging(const QUuid& id, const QString& thing, const std::function<void(Board&)>& change) override;
    // Moves the board's content right and down so that nothing lies left of or
    // above 0, without undo step or edited stamp; the camera follows when the
    // board is on screen. Nothing for an unknown or away board.
    void growIfNeeded(const QUuid& board) override;
    // How long a continuous edit goes on folding into its undo step.
    static constexpr double kMergeWindow = FeatureHost::kMergeWindow;

    // ---- The board in front (Fields.cpp) ----
    // A board screen on its board tab, with no sheet over its canvas.
    std::optional<QUuid> boardInFront() const override;
    // The board the window shows, on either tab.
    std::optional<QUuid> boardOnScreen() const override;

    // ---- Links, phones and the other computer, started or asked by the shell ----
    void startLiveLinks();
    void checkOtherMac();
    // Forgets what went to another share service than the configured one (phones()).
    void forgetSharesIfServerChanged();
    // Queues the ticks of shots changed since `before` for the crew's phones (phoneTicks()).
    void noteLocalTicks(const Boards& before) override;
    // The share service's client as configured now (whether it may be contacted, where).
    ShareServer shareServer() const;

signals:
    void changed(WendleModel::Field field);
    void modelChanged();

private:
    // The screen shown has undo steps of its own: a board's or the home screen's (Changes.cpp).
    bool screenKeepsSteps() const;
    WendleModel(std::shared_ptr<Storage> storage, Setup setup, bool live);
    void onModelThread() const;
    void announce(Field field);
    template <class T>
    void publish(T& slot, T value, Field field) {
        slot = std::move(value);
        announce(field);
    }
    // Focus (Focus.cpp): empties a focus field that holds a value.
    template <class T>
    void clearFocus(std::optional<T>& slot, Field field) {
        if (slot) publish(slot, std::optional<T>(), field);
    }
    void clearSectionAndShot();
    // After an undo or redo, and on another page: the pick lets go of the
    // things, sections, boxes and shots the board in front does not hold.
    void dropVanishedPicks() override;
    // Whether the board in front still holds the box.
    static bool boxStays(const ActiveBox& box, const Board* board);
    // The clock's time.
    Date now() const override;
    // The rest of what features reach (FeatureHost).
    void setBoardParent(const QUuid& board, const std::optional<QUuid>& parent) override;
    void giveUpFile(const QString& file) override;
    // The crop sheet opens for a shot's frame (FeatureHost).
    void openCropJob(const CropJob& job) override;
    // What the search moves to show a hit (Focus.cpp).
    void openBoard(const QUuid& board) override;
    void showShot(const QUuid& shot) override;
    void pickOnly(const std::optional<QUuid>& thing) override;
    void showBoard(const std::optional<QUuid>& board) override;
    void after(double seconds, std::function<void()> wake);
    // Studio settings (StudioSettingsChanges.cpp): publishes them unless equal,
    // and writes them off the GUI thread.
    void putSettings(StudioSettings value) override;
    // Adds a made board as the first project, one undo step, and opens it (Projects.cpp).
    void addProject(BoardHandle board) override;
    void recordHomeUndo() override;
    // The documents' send chains, as the sends reach them (Changes.cpp).
    SendChain& sendChain(const std::optional<QUuid>& board) override;
    std::vector<SendChain*> sendChains() override;

    // Start-up (StartUp.cpp).
    void load();
    void fixUpShotLists();
    SharingReach sharingReach(bool ownClock, bool live);
    PhonesReach phonesReach();
    PhoneTicksReach phoneTicksReach(bool ownClock);
    void makeWriting(std::shared_ptr<WritingService> writer, const QString& settingsFile);
    void followApplication();
    // Changes (Changes.cpp).
    std::optional<std::size_t> indexOf(const QUuid& id) const;
    // The home drop's board once its files have landed or failed to (a movie: once its sheet goes).
    void homeDropEnded(const QUuid& board, bool movie);
    // A board made for a drop goes again unless something is on it: an undo
    // step of its own (anything landed, or the user's work), or a link.
    void takeBackUntouched(const QUuid& board);
    // The board at `index` changed by `change`; nothing when the board is
    // unknown or away, or the change leaves it equal.
    struct Changed {
        std::size_t index;
        Board board;
    };
    std::optional<Changed> changedCopy(const QUuid& id, const std::function<void(Board&)>& change) const;
    // Whether a command cleared the last record in this call; forgets it either way.
    bool takeCommand();
    // One undo record for a change of `board`: a command's, or typing's
    // (folded into the last when that is typing in the same field).
    void recordStep(const UndoScope& scope, const std::optional<QUuid>& board, bool command);
    // `fresh` becomes the last record after a step recorded in `scope`,
    // unless the record before it (or the one a command cleared in this call)
    // is typing on a board of another scope, which keeps folding into its step.
    void noteRecord(const UndoScope& scope, LastRecord fresh);
    // The field typed in, as far as the model knows it: the card being
    // written, else the box; every other text counts as one.
    QString typingField() const;
    void undoOrRedo(bool undo);
    // The links of the boards of the list that `to` leaves out switched off as
    // deleting them does (kept steps too); whether there were any.
    bool switchOffLinksGoing(const Boards& to);
    UndoScope scopeOf(const QUuid& board) const;
    ProjectDocument& documentFor(const UndoScope& scope);
    // The board at `index` replaced (or the whole list), the documents whose
    // boards changed told so; announced.
    void putBoard(std::size_t index, BoardHandle board);
    void replaceBoards(Boards value);
    // Writes a changed board in place and announces it, without undo record.
    void storeChanged(Changed changed);
    // Saving (Saving.cpp).
    void startDelayedSave();
    // Queues a write of the boards unless every document is saved and no write
    // is still on the queue; `then` hears the write's failure, or none at once
    // when nothing was queued.
    void queueSave(SaveQueue::Then then = {});
    // The boards as they stand now in the file (a delayed save goes at once),
    // then `then`, from the event loop, with the write's failure (none: the
    // file holds them).
    void writeThen(std::function<void(std::optional<QString>)> then);
    SaveQueue::Steps documentSteps() const;
    void saveEnded(const SaveQueue::Ended& ended);
    // Announces saveState when a document's change changed it.
    void followSaveState();

    Clock clock_;
    std::function<ShareServer()> shareServer_;
    std::shared_ptr<Storage> storage_;

    // Published.
    Boards boards_;
    Screen screen_;
    BoardTab tab_ = BoardTab::board;
    std::optional<QString> problem_;
    std::optional<QUuid> selection_;
    std::optional<QUuid> editing_;
    std::optional<ActiveBox> activeBox_;
    std::optional<QUuid> pickedShot_;
    std::optional<QUuid> pickedSection_;
    std::set<QUuid> marked_;
    Drawings drawings_;

    StudioSettings settings_;

    // Plain.
    std::unique_ptr<Viewport> viewport_ = std::make_unique<Viewport>(
        [this] { return now(); }, [this](double seconds, std::function<void()> wake) { after(seconds, std::move(wake)); });
    QString macID_;
    std::map<UndoScope, std::unique_ptr<ProjectDocument>> documents_;
    std::unique_ptr<SaveQueue> saves_;
    std::unique_ptr<BoardTrash> trash_;
    std::unique_ptr<BoardShots> shots_;  // before the pictures, which hand it frames
    std::unique_ptr<BoardPictures> pictures_;
    std::unique_ptr<BoardSearch> search_;
    std::unique_ptr<SavedLayouts> layouts_;
    std::unique_ptr<BoardVideos> videos_;
    std::unique_ptr<SubBoards> subBoards_;
    std::unique_ptr<StudioChanges> studio_;
    // The settings file's writes; none without a store. Made once the settings are read.
    std::unique_ptr<SettingsWrites> settingsWrites_;
    std::unique_ptr<BoardDocuments> documentCards_;
    std::unique_ptr<BoardBudgets> budgets_;
    std::unique_ptr<WritingSetup> writing_;
    std::unique_ptr<BoardSharing> sharing_;
    std::unique_ptr<BoardPhones> phones_;  // after the sharing it uses
    std::unique_ptr<PhoneTicks> phoneTicks_;  // made once the boards are read
    std::unique_ptr<BoardWriteUps> writeUps_;
    std::unique_ptr<BoardBriefs> briefs_;  // after the document cards it keeps files with
    std::unique_ptr<BoardLinks> links_;
    std::unique_ptr<BoardColours> colours_;
    std::unique_ptr<BoardArranging> arranging_;
    std::unique_ptr<BoardDrops> drops_;
    std::unique_ptr<BoardSections> sections_;
    std::unique_ptr<BoardHandoff> handoff_;
    std::unique_ptr<BoardPicking> picking_;
    std::unique_ptr<BoardLines> lines_;
    std::unique_ptr<BoardCards> cards_;
    std::unique_ptr<BoardFormatting> formatting_;
    std::unique_ptr<BoardClipboard> clipboard_;
    std::unique_ptr<BoardPrinting> printing_;  // after the drawings and budgets it uses
    std::optional<LastRecord> lastRecord_;
    // A command cleared lastRecord_ in this call: the next change is the
    // command's. Taken by that change, else dropped when control goes back
    // to the event loop.
    bool commandMarked_ = false;
    // The record a command cleared in this call, kept when its step lands in another scope.
    std::optional<LastRecord> clearedRecord_;
    bool markDropQueued_ = false;
    std::function<bool()> isTyping_;
    WordsRoom wordsRoom_;
    std::unique_ptr<FileRemovals> removals_;  // after the layouts whose files it keeps
    double saveDelay_ = 0;
    const double quitSaveWait_;
    bool saveDue_ = false;  // a delayed save is scheduled
    SaveState announcedSaveState_ = SaveState::saved;
    bool liveLinks_ = false;
    bool photosInBackground_ = false;

    // Load and save bookkeeping.
    bool boardsUnread_ = false;  // boards.json was there but could not be read
};

}  // namespace wendle
