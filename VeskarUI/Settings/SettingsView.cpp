#include "VeskarUI/Settings/SettingsView.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Settings/OpenAtLogin.h"
#include "VeskarUI/Kit/LongWords.h"
#include "VeskarUI/Settings/KnowRow.h"
#include "VeskarUI/Settings/SettingsRows.h"
#include "VeskarUI/Settings/SettingsTexts.h"

#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The longest run of letters the note keeps unbroken: narrower than its line.
constexpr int kMessageUnbrokenRun = 24;

// The controls of a page that Tab stops at, in the order it does.
std::vector<QWidget*> tabStops(QWidget* page) {
    std::vector<QWidget*> stops;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page))
            stops.push_back(w);
    }
    return stops;
}

}  // namespace

SettingsView::SettingsView(AppModel& model, QWidget* parent) : SettingsView(model, SettingsPage::main(), {}, parent) {}

SettingsView::SettingsView(AppModel& model, SettingsPage page, Options options, QWidget* parent)
    : QWidget(parent), model_(model), options_(std::move(options)), scroll_(new QScrollArea(this)) {
    setObjectName(QStringLiteral("settingsView"));
    // A help request made before the window existed opens it on the help page.
    page_ = SettingsTexts::openingPage(model_.settingsHelp().asked(), page);
    if (model_.settingsHelp().asked()) model_.settingsHelp().setAsked(false);
    if (options_.fullLength) {
        setFixedWidth(windowWidth);
    } else {
        setFixedSize(windowWidth, windowHeight);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scroll_->setObjectName(QStringLiteral("settingsScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll_);

    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* close = new QShortcut(keys, this);
        close->setContext(Qt::WindowShortcut);
        connect(close, &QShortcut::activated, this, [this] { window()->close(); });
    }
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (f != AppModel::Field::showSettingsHelp || !model_.settingsHelp().asked()) return;
        QTimer::singleShot(0, this, [this] {
            setPage(SettingsPage::help());
            model_.settingsHelp().setAsked(false);
        });
    });
    connect(&model_, &AppModel::modelChanged, this, &SettingsView::followModel);
    connect(&model_.openAtLogin(), &OpenAtLogin::changed, this, &SettingsView::followModel);
    // Each key's row and the sort switch's help name a key only while it is held.
    connect(&model_.globalKeys(), &GlobalKeys::changed, this, &SettingsView::followModel);
    rebuild();
}

void SettingsView::setPage(const SettingsPage& page) {
    if (page_ == page) return;
    page_ = page;
    rebuild();
}

void SettingsView::refreshNow() {
    pending_ = false;
    if (pageKey() != key_) {
        rebuild();
        return;
    }
    showMessage();
    if (auto* know = content_ ? content_->findChild<KnowRow*>() : nullptr) know->refresh();
}

void SettingsView::showMessage() {
    if (!message_) return;
    const std::optional<QString> message = model_.messages().sentence();
    // A drive's name of one long run (a btrfs label) breaks where the line
    // ends, rather than widening the note past the window; said whole.
    message_->setText(withBreaksInLongRuns(message.value_or(QString()), kMessageUnbrokenRun));
    message_->setAccessibleName(message.value_or(QString()));
    message_->setVisible(message.has_value());
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Open at login may have been changed outside the program since.
    model_.openAtLogin().readOpensAtLogin();
    refreshNow();
}

void SettingsView::followModel() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pending_ && isVisible()) refreshNow();
        pending_ = false;
    });
}

std::optional<DriveRecord> SettingsView::pageDrive() const {
    if (page_.kind != SettingsPage::Kind::drive) return std::nullopt;
    for (const DriveRecord& d : model_.roleKeeping().catalogued())
        if (d.uuid == page_.uuid) return d;
    return std::nullopt;
}

QString SettingsView::pageKey() {
    // Checks switched off or on change what the pages let the user start. (A
    // message coming or going is said in place: the page, and a sheet open
    // over it, stays.)
    const QString message = model_.asleep() ? QStringLiteral("asleep|") : QString();
    switch (page_.kind) {
    case SettingsPage::Kind::help: return message + QStringLiteral("help|") + model_.hooks().loginAndUpdates.appVersion;
    case SettingsPage::Kind::backups: return message + QStringLiteral("backups");
    case SettingsPage::Kind::drive:
        if (const std::optional<DriveRecord> d = pageDrive()) return message + driveKey(*d);
        break;
    case SettingsPage::Kind::main: break;
    }
    return message + mainKey();
}

void SettingsView::rebuild() {
    // The control with the focus, to give it back once the page is made again;
    // when it went with the old page, the one now at its place in the Tab order.
    QString focused;
    int focusedAt = -1;
    if (QWidget* f = focusWidget(); f && content_ && content_->isAncestorOf(f)) {
        focused = f->objectName();
        const std::vector<QWidget*> stops = tabStops(content_);
        focusedAt = int(std::find(stops.begin(), stops.end(), f) - stops.begin());
    }
    const int scrolled = scroll_->verticalScrollBar()->value();
    const bool samePage = shown_ == page_;

    key_ = pageKey();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("settingsPage"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(18);
    shown_ = page_;
    // What the model has to tell (a refused role change, say) heads every page.
    message_ = SettingsRows::note(QString(), content);
    message_->setObjectName(QStringLiteral("settingsMessage"));
    column->addWidget(message_);
    showMessage();
    switch (page_.kind) {
    case SettingsPage::Kind::main: buildMain(column); break;
    case SettingsPage::Kind::help: buildHelp(column); break;
    case SettingsPage::Kind::backups: buildBackups(column); break;
    case SettingsPage::Kind::drive:
        if (const std::optional<DriveRecord> d = pageDrive()) {
            buildDrive(*d, column);
        } else {
            shown_ = SettingsPage::main();
            // The drive has gone: its removal question goes with its page.
            if (removeQuestion_) removeQuestion_->close();
            buildMain(column);
        }
        break;
    }
    column->addStretch(1);
    // The old page may hold the button whose click led here: it goes later.
    if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
    scroll_->setWidget(content);
    content_ = content;
    if (samePage) {
        scroll_->verticalScrollBar()->setValue(scrolled);
        QWidget* again = focused.isEmpty() ? nullptr : content->findChild<QWidget*>(focused);
        if (const std::vector<QWidget*> stops = tabStops(content); !again && focusedAt >= 0 && !stops.empty())
            again = stops[std::min<size_t>(size_t(focusedAt), stops.size() - 1)];
        if (again) again->setFocus();
    } else if (isVisible()) {
        content->setFocus();
    }
}

QString SettingsView::kernel() const {
    return options_.kernel ? options_.kernel() : SettingsTexts::runningKernel();
}

void SettingsView::after(int ms, std::function<void()> then) {
    if (options_.after) {
        options_.after(ms, std::move(then));
        return;
    }
    QTimer::singleShot(ms, this, std::move(then));
}
