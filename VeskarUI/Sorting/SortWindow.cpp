/*
 * Gives an AppModel one sort window, reached through the two hooks that install sets. The window's
 * pointer is kept as a dynamic property on the model, so later openings find the same window
 * again. Closing only hides it, and closeEvent reports to the sorting session unless the model
 * itself asked for the close.
 */
#include "VeskarUI/Sorting/SortWindow.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarUI/Centring.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const char* sortWindowProperty = "veskarSortWindow";
}

// The hooks' two sides: shown and brought forward, or closed for the model
// (which has already forgotten the sort) without telling it again.
struct SortWindowHooks {
    static SortWindow* window(AppModel& model, const SortDownloadsView::Options& options) {
        if (SortWindow* w = SortWindow::existing(model)) return w;
        auto* w = new SortWindow(model, options);
        // Stored as QObject*, the very type that existing() reads back; another pointer type would
        // not come out the same way.
        model.setProperty(sortWindowProperty, QVariant::fromValue(static_cast<QObject*>(w)));
        // The window has no parent and outlives its closing, so the model's end deletes it. With
        // the window as context, the connection goes if the window is deleted first.
        QObject::connect(&model, &QObject::destroyed, w, [w] { delete w; });
        return w;
    }
    static void close(AppModel& model) {
        SortWindow* w = SortWindow::existing(model);
        if (!w || !w->isVisible()) return;
        // close() delivers closeEvent before it returns, so the flag covers exactly this one
        // close.
        w->closingForModel_ = true;
        w->close();
        w->closingForModel_ = false;
    }
};

SortWindow::SortWindow(AppModel& model, SortDownloadsView::Options options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), model_(model) {
    setObjectName(QStringLiteral("sortWindow"));
    setWindowTitle(QStringLiteral("Sort downloads"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new SortDownloadsView(model, std::move(options), this);
    layout->addWidget(view_);
    setFixedSize(SortDownloadsView::width, height);
}

void SortWindow::closeEvent(QCloseEvent* event) {
    if (!closingForModel_) model_.sorting().windowClosed();
    QWidget::closeEvent(event);
}

SortWindow* SortWindow::existing(AppModel& model) {
    // Before the first opening the property is unset, which gives a null pointer here.
    return qobject_cast<SortWindow*>(model.property(sortWindowProperty).value<QObject*>());
}

void SortWindow::install(AppModel& model, SortDownloadsView::Options options) {
    const QPointer<AppModel> weak(&model);
    model.hooks().windows.showSort = [weak, options] {
        if (!weak) return;
        SortWindow* w = SortWindowHooks::window(*weak, options);
        // Refreshed while a closed window is still hidden, so it appears with current rows.
        w->view()->refresh();
        KeepCentred::opening(w);
        w->show();
        // show() alone leaves a minimised window minimised.
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
    };
    model.hooks().windows.closeSort = [weak] {
        if (weak) SortWindowHooks::close(*weak);
    };
}
