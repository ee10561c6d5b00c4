/*
 * Shows the record as summary cards and keeps its widgets from one record to the next, updating
 * them in place. The words come from ReviewCards and the problems from the model; Undo and Change
 * do nothing but call the model. The column holds the note if there is one, then the cards, the
 * problems, the error and a stretch, and the inserts in present() rely on that order.
 */
#include "VeskarUI/Setup/ReviewPage.h"

#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Question.h"
#include "VeskarUI/Kit/SetupError.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Setup/PageProblems.h"
#include "VeskarUI/Setup/ReviewCards.h"
#include "VeskarUI/Setup/ScrollingColumn.h"
#include "VeskarUI/Setup/SummaryCard.h"

#include <QVBoxLayout>

ReviewPage::ReviewPage(AppModel& model, QWidget* parent) : SetupPage(parent), model_(model) {
    setObjectName(QStringLiteral("reviewPage"));
    heading_ = new Question(QString(), QString(), this);
    column_ = scrollingColumn(this, heading_, QStringLiteral("reviewColumn"), 8);
    QWidget* inner = column_->parentWidget();
    problems_ = new PageProblems(inner);
    error_ = new SetupError(inner);
    column_->addWidget(problems_);
    column_->addWidget(error_);
    column_->addStretch(1);
}

void ReviewPage::present(const AppModel::FolderSetup& f) {
    heading_->setTexts(ReviewCards::title(f), ReviewCards::detail(f));
    QWidget* inner = problems_->parentWidget();

    const std::optional<QString> note = ReviewCards::filledInNote(f);
    // A note with the same text stays. One that is no longer wanted or reads differently goes, and
    // the cleared pointer lets the next block make a new one.
    if (note_ && (!note || note_->text() != *note)) {
        delete note_;
        note_ = nullptr;
    }
    if (note && !note_) {
        note_ = new SetupNote(SetupNote::Tone::green, *note, inner);
        note_->setObjectName(QStringLiteral("filledInNote"));
        auto* undo = new LinkButton(QStringLiteral("Undo"), 12.5, note_);
        undo->setObjectName(QStringLiteral("undo"));
        connect(undo, &QAbstractButton::clicked, this, [this] { model_.setup().setupBackToBuilding(); });
        note_->extra()->addWidget(undo, 0, Qt::AlignLeft);
        column_->insertWidget(0, note_);
        note_->show();
    }

    const std::vector<ReviewCards::Card> cards = ReviewCards::cards(f, model_.now());
    if (cards_.empty()) {
        for (const ReviewCards::Card& card : cards) {
            auto* view = new SummaryCard(card, inner);
            connect(view, &SummaryCard::changeClicked, this, [this](ReviewCards::Page page) { model_.setup().setupGo(page); });
            // Each card goes in right before the problems and pushes them down by one, so the
            // cards keep their order whether or not a note stands at the top.
            column_->insertWidget(column_->indexOf(problems_), view);
            view->show();
            cards_.push_back(view);
        }
    } else {
        // The views from the first record are reused, so a new record changes their contents and
        // connects nothing twice.
        for (size_t i = 0; i < cards.size() && i < cards_.size(); ++i) cards_[i]->setCard(cards[i]);
    }

    const QStringList problems = model_.setup().setupProblems(AppModel::FolderSetup::Page::review);
    problems_->setProblems(problems);
    // The problems already say what a failed save would; its error shows once they are gone.
    error_->setText(problems.isEmpty() ? f.error : std::nullopt);
}
