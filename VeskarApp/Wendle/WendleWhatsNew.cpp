#include "VeskarApp/Wendle/WendleWhatsNew.h"

#include "Common/ProgramSettings.h"

#include "VeskarApp/AppDelegate.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "VeskarApp/Wendle/WhatsNewView.h"
#include "VeskarUI/Centring.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QPointer<QWidget>& whatsNewWindowSlot() {
    static QPointer<QWidget> window;
    return window;
}

// The delegate the window's buttons act for: the one that showed it last.
QPointer<AppDelegate>& whatsNewDelegate() {
    static QPointer<AppDelegate> delegate;
    return delegate;
}

void closeWhatsNew() {
    if (QWidget* window = whatsNewWindowSlot()) window->close();
}

QWidget* makeWhatsNewWindow(AppDelegate& delegate) {
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("whatsNewWindow"));
    window->setWindowTitle(WhatsNewView::windowTitle);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new WhatsNewView(&closeWhatsNew, [] {
        closeWhatsNew();
        if (Wendle::made()) Wendle::shared().setArea(Wendle::Area::wendle);
        AppDelegate* shown = whatsNewDelegate();
        if (shown) shown->showMainWindow();
    }, window);
    layout->addWidget(view);
    window->setFixedSize(view->size());
    // The window lasts as long as the program's delegate.
    QObject::connect(&delegate, &QObject::destroyed, [kept = QPointer<QWidget>(window)] { delete kept.data(); });
    return window;
}

}  // namespace

QWidget* WendleWhatsNew::window() { return whatsNewWindowSlot(); }

void showWendleWhatsNewIfNeeded(AppDelegate& delegate) {
    const QString shown = QString::fromLatin1(WendleWhatsNew::shownSetting);
    if (ProgramSettings::value(shown, false).toBool()) return;
    // Marked first (the file follows on the settings' write queue, waited
    // for at quit): whatever happens next, the window never comes back at
    // every start.
    ProgramSettings::setValue(shown, true);
    AppModel& model = delegate.model();
    if (!model.introDone()) return;  // the intro's last pages introduce it
    model.releaseNotes().holdUpdateNotes();
    whatsNewDelegate() = &delegate;
    QPointer<QWidget>& window = whatsNewWindowSlot();
    if (!window) window = makeWhatsNewWindow(delegate);
    KeepCentred::opening(window);
    window->show();
    window->raise();
    // A window manager may keep the focus where it is; the window shows all the same.
    window->activateWindow();
}
