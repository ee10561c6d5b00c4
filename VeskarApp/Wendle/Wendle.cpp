#include "VeskarApp/Wendle/Wendle.h"

#include "Common/ProgramSettings.h"

#include "VeskarApp/Wendle/PlanningSettingsWindow.h"
#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarModel/AppModel.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleUI/Host/PlanningHost.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>

namespace {

Wendle* theWendle = nullptr;

// The text the last run kept; the program once kept the area as a boolean,
// whose `true` (the planning area) reads back as this text.
const QString oldPlanningTrue = QStringLiteral("true");

}  // namespace

Wendle::Wendle(wendle::WendleModel::OpenedStore store, wendle::WendleModel::Setup setup, QObject* parent)
    : Wendle(nullptr, std::move(store), std::move(setup), parent) {}

Wendle::Wendle(std::unique_ptr<wendle::WendleModel> model, QObject* parent)
    : Wendle(std::move(model), {}, {}, parent) {}

Wendle::Wendle(std::unique_ptr<wendle::WendleModel> model, wendle::WendleModel::OpenedStore store,
               wendle::WendleModel::Setup setup, QObject* parent)
    : QObject(parent) {
    // The area left last, read once. A kept `true` of the old boolean means
    // the planning area and is written back as its text, so no one loses it.
    const QString kept = ProgramSettings::value(QString::fromLatin1(kSetting)).toString();
    area_ = kept == oldPlanningTrue ? Area::wendle : areaFromText(kept);
    if (kept == oldPlanningTrue) ProgramSettings::setValue(QString::fromLatin1(kSetting), areaText(area_));

    model_ = model ? std::move(model) : wendle::WendleModel::live(std::move(store), std::move(setup));
    theWendle = this;
}

Wendle::~Wendle() {
    if (theWendle == this) theWendle = nullptr;
    if (window_) window_->removeEventFilter(this);
    settingsWindow_.reset();
}

Wendle& Wendle::shared() {
    Q_ASSERT(theWendle);
    return *theWendle;
}

bool Wendle::made() { return theWendle != nullptr; }

// ---- The area ----

QString Wendle::areaText(Area area) {
    return area == Area::wendle ? QStringLiteral("wendle") : QStringLiteral("veskar");
}

Wendle::Area Wendle::areaFromText(const QString& text) {
    return text == QLatin1String("wendle") ? Area::wendle : Area::veskar;
}

QSize Wendle::minimumSize(Area area) { return area == Area::wendle ? QSize(1100, 700) : QSize(900, 540); }

void Wendle::setArea(Area area) {
    area_ = area;
    emit areaChanged(area_);
    ProgramSettings::setValue(QString::fromLatin1(kSetting), areaText(area_));
    fitWindowToArea();
}

// ---- The main window ----

QWidget* Wendle::mainContent(QMainWindow& window, AppModel& offload, std::function<void()> offloadSettings) {
    if (window_) window_->removeEventFilter(this);
    window_ = &window;
    watched_ = &window;
    window.installEventFilter(this);

    const QPointer<Wendle> self(this);
    wendle::PlanningHost host;
    host.sidebarWidth = 196;
    if (offload.scope() == DriveScope::fake) host.note = QStringLiteral("Test mode: FAKE drives");
    host.openVeskar = [self] {
        if (self) self->setArea(Area::veskar);
    };
    host.openSettings = [self] {
        if (self) self->openSettings();
    };
    auto* content = new TwoAreas(*this, offload, std::move(host), std::move(offloadSettings), &window);
    fitWindowToArea();
    return content;
}

void Wendle::fitWindowToArea() {
    if (!window_) return;
    const QSize minimum = minimumSize(area_);
    if (window_->windowState() & Qt::WindowFullScreen) {
        // The window keeps the screen's size: the window system is told the
        // new minimum, the window takes it when it leaves full screen.
        if (QWindow* handle = window_->windowHandle()) handle->setMinimumSize(minimum);
        minimumWaits_ = true;
        return;
    }
    minimumWaits_ = false;
    // A smaller window grows to the minimum from its top-left corner (the
    // window keeps its place, not its centre); none shrinks.
    const QPoint origin = window_->pos();
    const QSize before = window_->size();
    window_->setMinimumSize(minimum);
    if (before.width() < minimum.width() || before.height() < minimum.height()) {
        window_->resize(before.expandedTo(minimum));
        window_->move(origin);
    }
}

bool Wendle::eventFilter(QObject* watched, QEvent* event) {
    // Compared as objects: a window being destroyed is no main window any more.
    if (watched == watched_) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            mainWindowActivationChanged(true);
            break;
        case QEvent::WindowDeactivate:
            mainWindowActivationChanged(false);
            break;
        case QEvent::WindowStateChange:
            if (minimumWaits_ && !(window_->windowState() & Qt::WindowFullScreen)) fitWindowToArea();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Wendle::mainWindowActivationChanged(bool active) {
    if (active != windowInFront_) {
        windowInFront_ = active;
        emit windowInFrontChanged(active);
    }
    // Each activation applies the area's minimum again, also over the shell's own.
    if (active) fitWindowToArea();
}

// ---- Planning work ----

bool Wendle::isBusy() const {
    // Boards not yet in their file (a save waiting or one that failed) would
    // be lost with the process.
    return !model_->sharing().sending().empty() || !model_->phones().sending().empty() ||
           !model_->phones().startingPhone().empty() || !model_->handoff().handoffProgress().empty() ||
           model_->saveState() != wendle::WendleModel::SaveState::saved;
}

// ---- Settings ----

void Wendle::openSettings() {
    if (!settingsWindow_) settingsWindow_ = std::make_unique<PlanningSettingsWindow>(*model_);
    settingsWindow_->open();
}

PlanningSettingsWindow* Wendle::settingsWindow() const { return settingsWindow_.get(); }

bool Wendle::settingsKeyIsOurs() const {
    return area_ == Area::wendle && window_ && QApplication::activeWindow() == window_.data() &&
           !QApplication::activeModalWidget();
}
