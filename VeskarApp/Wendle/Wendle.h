#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Chrome/AreaSwitch.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class AppModel;
class PlanningSettingsWindow;
class QWidget;

// The shell's planning side, one for the program and kept to its end: it owns
// the planning model (so the planning area keeps all its state and work while
// the offload area is shown), remembers which area the main window shows,
// keeps the main window large enough for it, opens the planning settings
// window and says whether planning work is running (an update waits for it).
// Everything here runs on the GUI thread.
class Wendle final : public QObject {
    Q_OBJECT
public:
    using Area = wendle::AreaSwitch::Area;
    // The setting that keeps the area shown, as the text of the area.
    static constexpr const char* kSetting = "wendleArea";

    // Makes the planning model over its store, opened and read before
    // (WendleModel::openStore), reads the area kept from the last run and
    // becomes the shared one.
    Wendle(wendle::WendleModel::OpenedStore store, wendle::WendleModel::Setup setup, QObject* parent = nullptr);
    // The same over a planning model made elsewhere (a store of its own).
    explicit Wendle(std::unique_ptr<wendle::WendleModel> model, QObject* parent = nullptr);
    ~Wendle() override;

    // The program's one Wendle; only while made() is true.
    static Wendle& shared();
    // True from the moment the planning model exists until the Wendle ends
    // (in the program, to its end); asking never makes one.
    static bool made();

    wendle::WendleModel& model() const { return *model_; }

    // The area the main window shows. Every assignment, also of the area
    // already shown, keeps it for the next start and fits the window; nothing
    // else changes: no window opens, closes or comes forward, and neither
    // area's work is touched.
    Area area() const { return area_; }
    void setArea(Area area);
    static QString areaText(Area area);
    // Only the exact text "wendle" is the planning area.
    static Area areaFromText(const QString& text);
    // The smallest main window each area is shown in.
    static QSize minimumSize(Area area);

    // Ties the main window to the Wendle: the window's activation is followed
    // from now on, the window is fitted to the area, and the two areas are
    // made as its content (returned, for the window to hold). The offload
    // settings are what the offload footer's settings row opens.
    QWidget* mainContent(QMainWindow& window, AppModel& offload, std::function<void()> offloadSettings);
    QMainWindow* window() const { return window_; }
    // Whether the main window is the active window.
    bool windowInFront() const { return windowInFront_; }

    // The area's minimum on the main window; a smaller window grows to it,
    // keeping its top-left corner, and none shrinks. In full screen only the
    // minimum changes. Without a main window nothing happens.
    void fitWindowToArea();

    // Planning work that an update would cut short: a share or phone upload,
    // a phone link being started, a board moving to or from the other computer,
    // boards not yet written to their file.
    bool isBusy() const;

    // The planning settings window, made the first time and shown again after.
    void openSettings();
    PlanningSettingsWindow* settingsWindow() const;
    // Whether Settings… (Ctrl+Comma) means the planning settings: the planning
    // area is shown, the main window is the active window and no modal dialog
    // is open. Otherwise it means the offload area's.
    bool settingsKeyIsOurs() const;

signals:
    void areaChanged(Wendle::Area area);
    void windowInFrontChanged(bool inFront);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Wendle(std::unique_ptr<wendle::WendleModel> model, wendle::WendleModel::OpenedStore store,
           wendle::WendleModel::Setup setup, QObject* parent);
    void mainWindowActivationChanged(bool active);

    Area area_ = Area::veskar;
    bool windowInFront_ = false;
    std::unique_ptr<wendle::WendleModel> model_;
    QPointer<QMainWindow> window_;
    QObject* watched_ = nullptr;  // the main window, as its events name it
    std::unique_ptr<PlanningSettingsWindow> settingsWindow_;
    // The area's minimum waits for the window to leave full screen.
    bool minimumWaits_ = false;
};
