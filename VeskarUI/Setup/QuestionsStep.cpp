/*
 * Builds the frame of the question pages once and, on each present(), swaps the page in the middle
 * if the record names another one, then gives the same record to the page and the preview. The
 * buttons call the model and change nothing on screen themselves; the new state comes back through
 * present(). The page slot stays empty until the first present(), so orderFocus(), which uses
 * page_ unchecked, must not run before it.
 */
#include "VeskarUI/Setup/QuestionsStep.h"

#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarUI/Intro/StepDots.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Setup/InsidePage.h"
#include "VeskarUI/Setup/NextProjectPreview.h"
#include "VeskarUI/Setup/GroupingPage.h"
#include "VeskarUI/Setup/NamePage.h"
#include "VeskarUI/Setup/PlacePage.h"
#include "VeskarUI/Setup/ReviewPage.h"
#include "VeskarUI/Setup/StepsBar.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

using Page = AppModel::FolderSetup::Page;

QuestionsStep::QuestionsStep(AppModel& model, QWidget* parent) : SetupPage(parent), model_(model) {
    setObjectName(QStringLiteral("questionsStep"));
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 22, 0);
    left->setSpacing(14);
    steps_ = new StepsBar(model, this);
    left->addWidget(steps_);
    pageSlot_ = new QVBoxLayout;
    pageSlot_->setContentsMargins(0, 0, 0, 0);
    pageSlot_->setSpacing(14);
    left->addLayout(pageSlot_, 1);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    // The set-up from the intro is its third step.
    dots_ = new StepDots(3, StepDots::totalFor(model_.introFlow().introLastPages().size()), this);
    dots_->hide();
    bar->addWidget(dots_);
    auto* lock = new SymbolLabel(QStringLiteral("lock.fill"),
                                 [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 10, this);
    safety_ = inkLabel(QString(), Look::font(11.5), Look::secondary, this);
    safety_->setObjectName(QStringLiteral("safetyText"));
    auto* promise = new QHBoxLayout;
    promise->setSpacing(6);
    promise->addWidget(lock);
    promise->addWidget(safety_, 1);
    bar->addLayout(promise, 1);
    bar->addSpacing(8);
    back_ = new SetupButton(false, QStringLiteral("Back"), this);
    back_->setObjectName(QStringLiteral("back"));
    cancel_ = new SetupButton(false, QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setCancel(true);
    next_ = new SetupButton(true, QStringLiteral("Continue"), this);
    next_->setObjectName(QStringLiteral("next"));
    next_->setDefault(true);
    bar->addWidget(back_);
    bar->addWidget(cancel_);
    bar->addWidget(next_);
    left->addLayout(bar);

    connect(back_, &QAbstractButton::clicked, this, [this] { model_.setup().setupBack(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.setup().finishFolderSetup(); });
    // The page is looked up at the click, not when the button is made, because one button serves
    // all pages: it saves on the review page and moves on from the others.
    connect(next_, &QAbstractButton::clicked, this, [this] {
        const auto& f = model_.setup().folderSetup();
        if (f && f->page == Page::review) {
            model_.setup().setupUse();
        } else {
            model_.setup().setupNext();
        }
    });

    // The preview of the next project stands in the right-hand column.
    preview_ = new NextProjectPreview(model_, card_, this);
    preview_->setFixedWidth(320);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addLayout(left, 1);
    row->addWidget(preview_);
}

SetupPage* QuestionsStep::makePage(Page page) {
    switch (page) {
    case Page::place: return new PlacePage(model_, this);
    case Page::grouping: return new GroupingPage(model_, this);
    case Page::name: return new NamePage(model_, this);
    case Page::inside: return new InsidePage(model_, this);
    case Page::review: return new ReviewPage(model_, this);
    }
    // The switch covers the named pages; this line gives a value outside them a page too, so
    // present() never gets a null one.
    return new ReviewPage(model_, this);
}

void QuestionsStep::present(const AppModel::FolderSetup& f) {
    steps_->present(f);
    // shown_ starts empty, and an empty optional differs from any page, so the first record makes
    // a page. A later record for the same page keeps the widget, and with it the focus and the
    // text being typed.
    const bool newPage = shown_ != f.page;
    if (newPage) {
        if (page_) {
            // The click that led here may come from a control inside the old page, so the page is
            // deleted later, once control is back in the event loop. Until then it is still a
            // child of this step; hiding it takes it off the screen and lets orderFocus() skip its
            // controls.
            page_->hide();
            page_->deleteLater();
        }
        page_ = makePage(f.page);
        pageSlot_->addWidget(page_);
        // Shown before orderFocus() runs below, which leaves out controls that are hidden within
        // this step.
        page_->show();
        shown_ = f.page;
    }
    page_->present(f);
    preview_->present(f);

    const WizardTexts::LeadingButton leading = WizardTexts::leadingButton(f);
    dots_->setVisible(f.fromIntro);
    back_->setVisible(leading == WizardTexts::LeadingButton::back);
    cancel_->setVisible(leading == WizardTexts::LeadingButton::cancel);
    const QString title = WizardTexts::trailingTitle(f);
    // A record that leaves the title as it is touches nothing. A new title may need another width,
    // so the layout is told to ask for the size again.
    if (next_->text() != title) {
        next_->setText(title);
        next_->setAccessibleName(title);
        next_->updateGeometry();
    }
    next_->setEnabled(model_.setup().setupProblems(f.page).isEmpty());
    const QString safety = WizardTexts::safetyText(f);
    if (safety_->text() != safety) safety_->setText(safety);
    // Runs for each record, not just for a new page: Back and Cancel may have swapped, and the
    // page may have added or hidden controls in its present().
    orderFocus();
}

// Gathers the visible controls that Tab can reach, sorts them by band and position, lets the page
// replace its own part, and links each neighbouring pair.
void QuestionsStep::orderFocus() {
    // The sort compares positions, so pending layout changes are applied first; otherwise a
    // control just added could be sorted by a place it is about to leave.
    layout()->activate();
    QList<QWidget*> chain;
    for (QWidget* w : findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this)) chain << w;
    }
    const auto at = [this](QWidget* w) { return w->mapTo(this, QPoint(0, 0)); };
    // The steps first, then the page from the top, then the bottom bar left to right.
    std::stable_sort(chain.begin(), chain.end(), [&](QWidget* a, QWidget* b) {
        // Band 2 is whatever lies outside the steps bar and the page, so a control of the preview
        // would count there too, sorted by x among the bottom buttons.
        const int bandA = steps_->isAncestorOf(a) ? 0 : page_->isAncestorOf(a) ? 1 : 2;
        const int bandB = steps_->isAncestorOf(b) ? 0 : page_->isAncestorOf(b) ? 1 : 2;
        if (bandA != bandB) return bandA < bandB;
        // Height counts in the page alone: a control at y 40 comes before one at y 80 whatever
        // their x, and two at y 40 go by x. In the other bands a button that sits a few pixels
        // lower than its neighbour still keeps its left-to-right place.
        if (at(a).y() != at(b).y() && bandA == 1) return at(a).y() < at(b).y();
        return at(a).x() < at(b).x();
    });
    // A page that names its own order keeps it within its band.
    const QList<QWidget*> own = page_->focusChain();
    if (!own.isEmpty()) {
        // After the sort the page's controls form one run, from first up to last. With s for
        // steps, p for page and b for bar, the chain s1 p1 p2 b1 and the page's own order p2 p1
        // give s1 p2 p1 b1. The run is replaced whole, so a page that names an order must name all
        // the controls it wants in it.
        const auto first = std::find_if(chain.begin(), chain.end(), [this](QWidget* w) { return page_->isAncestorOf(w); });
        const auto last = std::find_if(first, chain.end(), [this](QWidget* w) { return !page_->isAncestorOf(w); });
        QList<QWidget*> ordered(chain.begin(), first);
        ordered << own;
        for (auto it = last; it != chain.end(); ++it) ordered << *it;
        chain = ordered;
    }
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}
