/*
 * Turns the model's current screen into visible widgets through two nested stacks: the outer one
 * holds the list screens, a blank and, once opened, the board page, and the inner one holds the
 * pages beside the sidebar. The constructor builds both stacks, hands the model its drawing,
 * colour and printing hooks, and then calls apply(), which runs again whenever the screen or the
 * boards change. Pages are made on first need and kept, so moving between screens only changes
 * which widget is current. The save notice stands outside both stacks and follows the save state
 * on its own.
 */
#include "WendleUI/RootView/WendleRootView.h"

#include "WendleUI/Following/ModelFields.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/WendleWords.h"
#include "WendleUI/AddShot/AddShotSheet.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/SectionWordsRoom.h"
#include "WendleUI/Board/DeleteQuestions.h"
#include "WendleUI/Board/TrashSheet.h"
#include "WendleUI/Colours/DesktopColours.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Budget/ReceiptViewer.h"
#include "WendleUI/Documents/FileViewer.h"
#include "WendleUI/HomeView/HomeView.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/Layouts/LayoutsView.h"
#include "WendleUI/Layouts/NewProjectSheet.h"
#include "WendleUI/Pictures/CropSheet.h"
#include "WendleUI/Preview/ClientPreview.h"
#include "WendleUI/Preview/PdfSaveDialog.h"
#include "WendleUI/Preview/ShotListPaper.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleUI/Printing/BoardPaper.h"
#include "WendleUI/Printing/BudgetPaper.h"
#include "WendleUI/SettingsView/SettingsView.h"
#include "WendleUI/Handoff/HandoffQuestions.h"
#include "WendleUI/Share/SharedView.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/Sidebar.h"
#include "WendleUI/RootView/TitleStripReader.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Spelling/SpellChecker.h"
#include "WendleUI/Spelling/SpellingWatcher.h"
#include "WendleUI/ShotGrid/ShotImagePickSheet.h"
#include "WendleUI/Video/VideoSheet.h"
#include "WendleUI/ViewerView/ViewerView.h"
#include "WendleUI/WriteUp/WriteUpSheet.h"
#include "WendleUI/Brief/BriefSheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace wendle {

namespace {

// One table for the whole process, shared by all root views. Being local to the function it is
// built at the first call, so setPage() can be used before any view exists.
std::map<WendleRootView::Kind, WendleRootView::PageMaker>& makers() {
    static std::map<WendleRootView::Kind, WendleRootView::PageMaker> table;
    return table;
}

// A list screen whose page is not built yet: its heading alone.
QWidget* headingPage(const QString& heading, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(22, 22, 22, 22);
    column->addWidget(new PlanningLabel(heading, planningFont(30, QFont::ExtraBold, -1.2), Planning::ink(), page));
    column->addStretch(1);
    page->setAccessibleName(heading);
    return page;
}

}  // namespace

// A second call for the same kind replaces the first. The table is read only when a view first
// needs that page, so a later call leaves pages already built as they are. A maker for home is
// never consulted, because the constructor fills that slot itself.
void WendleRootView::setPage(Kind kind, PageMaker make) { makers()[kind] = std::move(make); }

WendleRootView::WendleRootView(WendleModel& model, PlanningHost host, QWidget* parent)
    : QWidget(parent), model_(model), host_(std::move(host)) {
    setObjectName(QStringLiteral("wendleRootView"));
    auto* outer = new QVBoxLayout(this);
    // Content starts below a title strip laid over the window; never one here.
    outer->setContentsMargins(0, int(TitleStripReader::forThisDesktop()), 0, 0);
    outer->setSpacing(0);
    saveNotice_ = new PlanningLabel(QString(), planningFont(13, QFont::DemiBold),
                                    appearanceColour(QColor(0x8a, 0x1c, 0x12), QColor(0x8a, 0x1c, 0x12)), this);
    saveNotice_->setObjectName(QStringLiteral("saveFailedNotice"));
    saveNotice_->setWordWrap(true);
    saveNotice_->setContentsMargins(16, 7, 16, 7);
    saveNotice_->setAutoFillBackground(true);
    QPalette noticePalette = saveNotice_->palette();
    noticePalette.setColor(QPalette::Window, QColor(0xfd, 0xe2, 0xde));
    saveNotice_->setPalette(noticePalette);
    // In the column above the stack, not laid over it: while visible it pushes the content down,
    // and while hidden it takes no room.
    outer->addWidget(saveNotice_);
    auto* stack = new QWidget(this);
    outer->addWidget(stack);
    content_ = new QStackedLayout(stack);

    listScreens_ = new QWidget(stack);
    auto* row = new QHBoxLayout(listScreens_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new Sidebar(model, host_, listScreens_);
    row->addWidget(sidebar_);
    auto* pageHost = new QWidget(listScreens_);
    pages_ = new QStackedLayout(pageHost);
    row->addWidget(pageHost, 1);
    home_ = new HomeView(model, host_, pageHost);
    pagesByKind_[int(Kind::home)] = home_;
    pages_->addWidget(home_);
    content_->addWidget(listScreens_);

    blank_ = new QWidget(stack);
    content_->addWidget(blank_);

    presenter_ = new Presenter(model, this);
    NewProjectSheet::registerWith(*presenter_);
    VideoSheet::registerWith(*presenter_);
    ShotImagePickSheet::registerWith(*presenter_);
    FileViewer::registerWith(*presenter_);
    ReceiptViewer::registerWith(*presenter_);
    CropSheet::registerWith(*presenter_);
    TrashSheet::registerWith(*presenter_);
    DeleteQuestions::registerWith(*presenter_);
    HandoffQuestions::registerWith(*presenter_);
    AddShotSheet::registerWith(*presenter_);
    WriteUpSheet::registerWith(*presenter_);
    BriefSheet::registerWith(*presenter_);
    // The picture viewer lies over the content while the model asks for it.
    ViewerView::attachTo(model_, this);
    // Words typed anywhere in the planning area and its sheets are checked.
    new SpellingWatcher(this, SpellChecker::shared());
    model_.colours().setColourHooks(desktopColourHooks());
    model_.setWordsRoom(&SectionWordsRoom::makeRoom);
    // This assignment replaces the whole set of drawings, so it has to come before
    // ShotListPaper::install, which is handed the same set.
    model_.drawings() = BoardPaper::drawings(model_);
    ShotListPaper::install(model_.drawings(), model_);
    model_.printing().setFileChooser([this](const QString& name) { return PdfSaveDialog::ask(window(), name); });
    // The client preview lies over everything while the model asks for it.
    clientPreview_ = ClientPreview::attachTo(model_, this, [this] { return boardView_ ? boardView_->canvas()->cardHeights() : CardHeights(); });
    model_.budgets().setPagePainter(BudgetPaper::budgetPages);
    // The screen, and the boards for a shown board that goes.
    ModelFields::follow(model_, this, {WendleModel::Field::screen, WendleModel::Field::boards}, [this] { apply(); });
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::saveState) showSaveState();
    });
    // The connections above report only later changes; these two calls show the state the model is
    // already in.
    apply();
    showSaveState();
}

void WendleRootView::showSaveState() {
    const std::optional<QString> failure = model_.saveFailure();
    saveNotice_->setText(failure ? WendleWords::couldNotSave(*failure) : QString());
    saveNotice_->setAccessibleName(saveNotice_->text());
    // Visibility goes by whether a failure is present, not by its text, so a failure with an empty
    // description still shows the notice.
    saveNotice_->setVisible(failure.has_value());
}

QWidget* WendleRootView::pageFor(Kind kind) {
    // A reference to the slot, so whatever is assigned to page below is also what the next call
    // finds. The kind's number is the index, so each list screen's kind must lie between 0 and 4.
    QWidget*& page = pagesByKind_[int(kind)];
    if (page) return page;
    // A registered maker comes first, and the built-in pages are tried only if there is none or it
    // returned null. find() is used because operator[] would insert an empty function, and calling
    // that throws.
    const auto made = makers().find(kind);
    if (made != makers().end()) page = made->second(model_, pages_->parentWidget());
    if (!page && kind == Kind::layouts) page = new LayoutsView(model_, pages_->parentWidget());
    if (!page && kind == Kind::settings) page = new SettingsView(model_, SettingsView::Page::main, pages_->parentWidget());
    if (!page && kind == Kind::shared) page = new SharedView(model_, pages_->parentWidget());
    if (!page) page = headingPage(HomeWords::sharedWithClients(), pages_->parentWidget());
    pages_->addWidget(page);
    return page;
}

void WendleRootView::apply() {
    const WendleModel::Screen& screen = model_.screen();
    if (screen.kind != Kind::board) {
        QWidget* page = pageFor(screen.kind);
        // Both tests are needed. Going settings, board, settings leaves settings current in the
        // inner stack, so only the second test notices the return. When apply() runs merely
        // because the boards changed while settings is open, both are false and the settings page
        // the user is on stays put.
        if (pages_->currentWidget() != page || content_->currentWidget() != listScreens_) {
            // The settings screen always opens on its main page, coming from
            // another page or from a board (which leaves the page beneath).
            if (auto* settings = qobject_cast<SettingsView*>(page)) settings->setPage(SettingsView::Page::main);
            pages_->setCurrentWidget(page);
        }
        if (content_->currentWidget() != listScreens_) content_->setCurrentWidget(listScreens_);
        return;
    }
    if (!model_.boardHandle(screen.id)) {
        // A board that is gone: nothing, then home once this has been shown.
        content_->setCurrentWidget(blank_);
        // Copied, since screen refers into the model and may hold another value by the time the
        // timer fires.
        const QUuid gone = screen.id;
        QTimer::singleShot(0, this, [this, gone] {
            // Checked afresh: in the meantime the user may have gone elsewhere or the board may
            // have come back. If several of these timers are waiting, the first goes home and the
            // rest find another screen and do nothing.
            if (model_.screen() == WendleModel::Screen::board(gone) && !model_.boardHandle(gone))
                model_.setScreen(WendleModel::Screen::home());
        });
        return;
    }
    // One page serves every board: it is built when the first is opened and kept from then on. If
    // a registered maker supplies it, boardView_ stays null, so boardView() returns null and
    // showBoard() below is skipped.
    if (!boardPage_) {
        const auto made = makers().find(Kind::board);
        if (made != makers().end()) boardPage_ = made->second(model_, content_->parentWidget());
        if (!boardPage_) {
            boardPage_ = boardView_ = new BoardView(model_, content_->parentWidget());
            if (host_.openSettings) boardView_->setOpenSettings(host_.openSettings);
        }
        content_->addWidget(boardPage_);
    }
    // Called on each pass, also when the page is already in front, because going from one board to
    // another changes only the id. It comes before the page is raised, so the page already has its
    // board when it appears.
    if (boardView_) boardView_->showBoard(screen.id);
    if (content_->currentWidget() != boardPage_) content_->setCurrentWidget(boardPage_);
}

QWidget* WendleRootView::shownPage() const {
    QWidget* shown = content_->currentWidget();
    // The list screens are only a container for the sidebar and a page, so the answer is then the
    // inner stack's current page.
    return shown == listScreens_ ? pages_->currentWidget() : shown;
}

bool WendleRootView::sidebarShown() const { return content_->currentWidget() == listScreens_; }

void WendleRootView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The colour is looked up at each paint, so a repaint is enough to pick up a changed
    // appearance.
    p.fillRect(rect(), Planning::page().in(this));
}

void WendleRootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    presenter_->present();
}

}  // namespace wendle
