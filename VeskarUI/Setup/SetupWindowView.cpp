/*
 * Keeps one child widget filling the set-up window and swaps it when the model has something else
 * to set up. Model changes lead to follow(), which asks contentFor() for the kind of content and
 * builds a new widget only if that kind differs from the one on show. The constructor calls
 * follow() once itself, so shown_ holds a value before content() can dereference it.
 */
#include "VeskarUI/Setup/SetupWindowView.h"
#include "VeskarModel/Setup/IntroFlow.h"

#include "Common/PlatformWords.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SetupFrame.h"
#include "VeskarUI/Intro/ComputerFolderStep.h"
#include "VeskarUI/Intro/IntroView.h"
#include "VeskarUI/Kit/ButtonKeys.h"
#include "VeskarUI/Setup/FolderSetupView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A 584 × 680 frame holding one secondary line.
SetupFrame* lineFrame(const QString& title, const QString& line, QWidget* parent) {
    auto* frame = new SetupFrame(title, SetupWindowView::smallSize, parent);
    QLabel* text = inkLabel(line, Look::font(13), Look::secondary, frame);
    text->setObjectName(QStringLiteral("frameLine"));
    frame->content()->addWidget(text);
    frame->content()->addStretch(1);
    return frame;
}

// The page for a folder on this computer outside the intro, in its own frame.
SetupFrame* computerFrame(AppModel& model, QWidget* parent) {
    auto* frame = new SetupFrame(QStringLiteral("Use a folder on this ") + PlatformWords::computer, SetupWindowView::smallSize,
                                 parent);
    new ButtonKeys(frame);
    auto* page = new ComputerFolderStep(model, false, frame);
    // The page is the connection's context, so the connection ends with the page and the captured
    // pointer isn't used after that.
    QObject::connect(&model, &AppModel::changed, page, [page](AppModel::Field field) { page->refresh(field); });
    frame->content()->addWidget(page, 1);
    return frame;
}

}  // namespace

SetupWindowView::SetupWindowView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("setupWindowView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // contentFor() doesn't ask about mounts or running scans. They are let through so that a
    // folder set-up already on show is presented again.
    connect(&model, &AppModel::changed, this, [this](AppModel::Field field) {
        if (field == AppModel::Field::intro || field == AppModel::Field::folderSetup ||
            field == AppModel::Field::computerSetup || field == AppModel::Field::mounts ||
            field == AppModel::Field::setupScansRunning)
            follow();
    });
    follow();
}

auto SetupWindowView::contentFor(const AppModel& model) -> Content {
    if (model.introFlow().intro()) return Content::intro;
    if (model.setup().folderSetup()) return Content::folderSetup;
    if (model.computerFolders().computerSetup()) return Content::computerFolder;
    return Content::nothing;
}

// Null while another kind of content is on show, because the cast fails, and null once the widget
// is destroyed, because QPointer clears itself.
FolderSetupView* SetupWindowView::folderSetupView() const {
    return qobject_cast<FolderSetupView*>(shownWidget_.data());
}

void SetupWindowView::follow() {
    const Content content = contentFor(model_);
    if (shown_ != content) {
        if (shownWidget_) {
            // Hidden at once but deleted later: follow() can run from a signal raised inside this
            // widget, which must outlive its own handler.
            shownWidget_->hide();
            shownWidget_->deleteLater();
        }
        QWidget* next = nullptr;
        switch (content) {
        case Content::intro: next = new IntroView(model_, this); break;
        case Content::folderSetup: next = new FolderSetupView(model_, this); break;
        case Content::computerFolder: next = computerFrame(model_, this); break;
        case Content::nothing:
            next = lineFrame(QStringLiteral("Veskar"), QStringLiteral("Nothing to set up."), this);
            break;
        }
        // True when nothing in this view has the focus or when the outgoing widget holds it. That
        // widget still exists here, as deleteLater() waits for the event loop.
        const bool hadFocus = !focusWidget() || (shownWidget_ && shownWidget_->isAncestorOf(focusWidget()));
        layout()->addWidget(next);
        next->show();
        if (content == Content::computerFolder && hadFocus) {
            if (auto* page = next->findChild<ComputerFolderStep*>()) page->firstFocus()->setFocus(Qt::OtherFocusReason);
        }
        shownWidget_ = next;
        shown_ = content;
        setFixedSize(next->size());
    }
    // Runs even if the kind stayed the same, which is how edits reach the view. The dereference
    // holds because this view is on show only when contentFor() has found a folder set-up.
    if (FolderSetupView* view = folderSetupView()) view->present(*model_.setup().folderSetup());
}
