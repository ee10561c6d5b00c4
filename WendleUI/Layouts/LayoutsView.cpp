/*
 * Builds a scrolling page with two grids of cards: the built-in one is filled once in the
 * constructor, the saved one again whenever the model's list has changed. A click opens nothing
 * here: it puts a draft into the model, and the new-project sheet is registered to follow that
 * draft. Deleting goes from a card's context menu to a question and then to the model. The saved
 * grid is redrawn from the model's changed signal, not by the code that asked for the deletion.
 */
#include "WendleUI/Layouts/LayoutsView.h"

#include "VeskarUI/Kit/QuestionText.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/Layouts/CardGrid.h"
#include "WendleUI/Layouts/LayoutCard.h"
#include "WendleUI/Layouts/LayoutWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFocusEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace wendle {

namespace {
constexpr double kMinimumCard = 260;
// Serves both as the grids' spacing and as the margin kept above and below a card that is scrolled
// into sight.
constexpr int kViewGap = 14;
}  // namespace

LayoutsView::LayoutsView(WendleModel& model, QWidget* parent) : QScrollArea(parent), model_(model) {
    setObjectName(QStringLiteral("layoutsView"));
    setAccessibleName(HomeWords::layouts());
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own: Tab goes from the sidebar to the first card.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(this);
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(18);

    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    header->addWidget(new PlanningLabel(HomeWords::layouts(), planningFont(30, QFont::ExtraBold, -1.2), Planning::ink(), content));
    auto* lead = new PlanningLabel(LayoutWords::layoutsLead(), planningFont(12.5), Planning::inkSoft(), content);
    lead->setWordWrap(true);
    header->addWidget(lead);
    column->addLayout(header);

    builtIn_ = new CardGrid(kMinimumCard, kViewGap, content);
    builtIn_->setObjectName(QStringLiteral("builtInLayouts"));
    std::vector<QWidget*> cards;
    for (const LayoutKind kind : Layouts::offered()) {
        auto* card = new LayoutCard(Layouts::title(kind), Layouts::summary(kind), LayoutDiagram::plansOf(kind));
        // The kind is captured by value, since the loop's variable is gone by the time of a click.
        // Each click starts from a fresh draft, so nothing typed for an earlier project carries
        // over.
        connect(card, &QAbstractButton::clicked, this, [this, kind] {
            NewProjectDraft draft;
            draft.layout = kind;
            model_.layouts().setNewProject(draft);
        });
        followFocus(card);
        cards.push_back(card);
    }
    builtIn_->setCards(std::move(cards));
    column->addWidget(builtIn_);

    auto* yours = new QVBoxLayout;
    yours->setSpacing(3);
    yours->setContentsMargins(0, 10, 0, 0);
    yours->addWidget(new PlanningLabel(LayoutWords::yourLayouts(), planningFont(17, QFont::Bold, -0.4), Planning::ink(), content));
    // Starts out empty on purpose: showSaved() reads that as not filled yet.
    hint_ = new PlanningLabel(QString(), planningFont(12.5), Planning::inkSoft(), content);
    hint_->setObjectName(QStringLiteral("yourLayoutsHint"));
    hint_->setWordWrap(true);
    yours->addWidget(hint_);
    column->addLayout(yours);

    saved_ = new CardGrid(kMinimumCard, kViewGap, content);
    saved_->setObjectName(QStringLiteral("savedLayouts"));
    column->addWidget(saved_);
    // Takes up the spare height, so that the grids stay at the top of a tall window.
    column->addStretch(1);
    setWidget(content);

    connect(&model_.layouts(), &SavedLayouts::changed, this, &LayoutsView::showSaved);
    // Has to come last: it uses hint_, saved_ and the built-in cards, and the signal alone would
    // leave the page unfilled until the first change.
    showSaved();
}

QString LayoutsView::savedHint() const { return hint_->text(); }

void LayoutsView::showSaved() {
    // An unchanged list keeps its cards, and with them the keyboard's place. The test of the hint
    // lets the first call through even with no saved layouts, when both lists are empty and
    // therefore equal.
    if (shown_ == model_.layouts().all() && !hint_->text().isEmpty()) return;
    // The saved card that has the keyboard, whose cards are made afresh below.
    const std::vector<QWidget*>& before = saved_->cards();
    const auto focused = std::find(before.begin(), before.end(), window()->focusWidget());
    std::optional<std::size_t> place;
    QUuid had;
    // Cards and shown_ stand in the same order, so the card's index also finds its layout. This
    // must be read before shown_ is replaced and the old cards give way to new ones.
    if (focused != before.end()) {
        place = std::size_t(focused - before.begin());
        had = shown_[*place].id;
    }
    shown_ = model_.layouts().all();
    hint_->setText(shown_.empty() ? LayoutWords::yourLayoutsEmpty() : LayoutWords::yourLayoutsHint());
    std::vector<QWidget*> cards;
    for (const SavedLayout& layout : shown_) {
        auto* card = new LayoutCard(layout.name, LayoutWords::savedSubtitle(layout.created, layout.sections.size()),
                                    LayoutDiagram::plansOf(layout));
        // The handlers keep copies, because shown_ is replaced on the next change and a reference
        // into it would dangle.
        const QUuid id = layout.id;
        connect(card, &QAbstractButton::clicked, this, [this, id] {
            NewProjectDraft draft;
            draft.saved = id;
            model_.layouts().setNewProject(draft);
        });
        card->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(card, &QWidget::customContextMenuRequested, this, [this, card, layout](QPoint at) {
            offerDelete(layout, card->mapToGlobal(at));
        });
        followFocus(card);
        cards.push_back(card);
    }
    saved_->setCards(std::move(cards));
    // With no saved layouts the grid is hidden and the hint stands alone, telling how to make one.
    saved_->setVisible(!shown_.empty());
    if (!place) return;
    // The keyboard stays with its layout, else goes to the card now in its
    // place, or to the one before when it was the last.
    const auto same = std::find_if(shown_.begin(), shown_.end(), [&](const SavedLayout& l) { return l.id == had; });
    const std::vector<QWidget*>& now = saved_->cards();
    // If the third of three cards had the keyboard and its layout is deleted, the place is 2 and
    // two cards remain, so min(2, 1) picks the second. With none left, the keyboard goes to the
    // last built-in card, which relies on at least one being offered.
    QWidget* next = now.empty()                ? builtIn_->cards().back()
                    : same != shown_.end()     ? now[std::size_t(same - shown_.begin())]
                                               : now[std::min(*place, now.size() - 1)];
    // This reason is among those eventFilter() scrolls for, so the card also comes into sight.
    next->setFocus(Qt::OtherFocusReason);
}

void LayoutsView::followFocus(QWidget* card) { card->installEventFilter(this); }

bool LayoutsView::eventFilter(QObject* watched, QEvent* event) {
    // Only when the keyboard moves: a clicked card would move away under the
    // pointer before the button is let go, losing the click, and the keyboard
    // coming back with the window or from a menu leaves the screen where the
    // user scrolled it.
    if (event->type() != QEvent::FocusIn) return QScrollArea::eventFilter(watched, event);
    // The cast relies on the type test above. The event is looked at and passed on, never
    // swallowed, so the card still handles its own focus.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::OtherFocusReason)
        if (auto* card = qobject_cast<QWidget*>(watched)) ensureWidgetVisible(card, 0, kViewGap);
    return QScrollArea::eventFilter(watched, event);
}

void LayoutsView::offerDelete(const SavedLayout& layout, QPoint at) {
    // One menu at a time: the old one deletes itself on closing, and menu_ is a QPointer, so it
    // turns null by itself once a menu is gone.
    if (menu_) menu_->close();
    menu_ = new QMenu(this);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu_->addAction(LayoutWords::deleteLayout());
    // popup() returns at once, so the layout is copied into the handler; the card it came from may
    // have been replaced before the user chooses.
    connect(remove, &QAction::triggered, this, [this, layout] { askDelete(layout); });
    menu_->popup(at);
}

void LayoutsView::askDelete(const SavedLayout& layout) {
    deleting_ = layout;
    auto* box = new QMessageBox(this);
    question_ = box;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    // Set so that a layout name containing markup is shown as typed instead of being formatted.
    box->setTextFormat(Qt::PlainText);
    QuestionText::set(*box, LayoutWords::deleteLayout(), LayoutWords::deleteTitle(QuestionText::quoted(layout.name)));
    box->setInformativeText(LayoutWords::deleteMessage());
    QPushButton* remove = box->addButton(LayoutWords::deleteLayout(), QMessageBox::DestructiveRole);
    // Cancel is the default button, so pressing Return without looking deletes nothing.
    box->setDefaultButton(box->addButton(LayoutWords::cancel(), QMessageBox::RejectRole));
    // open() does not wait for an answer, so the outcome is handled here. Escape or closing the
    // box leaves another button than remove as the clicked one and counts as no.
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        const bool confirmed = box->clickedButton() == remove;
        // Emptied on every answer, and before the model is told, so deleting() no longer names the
        // layout while the model's listeners react.
        const std::optional<SavedLayout> going = std::exchange(deleting_, std::nullopt);
        if (confirmed && going) model_.layouts().deleteLayout(going->id);
    });
    box->open();
}

}  // namespace wendle
