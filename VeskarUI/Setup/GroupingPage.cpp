/*
 * Builds its widgets once, then present() fits them to the folder setup it is given. Clicks and
 * typing send changes to the model's setup and leave the cards and chips as they are until the
 * next present(). Cards, chips and fields are updated in place; the summary, the grey notes and
 * the example paths are replaced, but only when their content differs. The column's order is
 * partly fixed by build() and partly by where present() inserts the notes, so the two must be
 * changed together.
 */
#include "VeskarUI/Setup/GroupingPage.h"

#include "VeskarUI/Kit/ChoiceCard.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Question.h"
#include "VeskarUI/Kit/SetupFlowRow.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Kit/SmallButton.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/Setup/ExamplePath.h"
#include "VeskarUI/Setup/LevelEditor.h"
#include "VeskarUI/Setup/NamePieces.h"
#include "VeskarUI/Setup/PageProblems.h"
#include "VeskarUI/Setup/RoundBox.h"
#include "VeskarUI/Setup/ScrollingColumn.h"
#include "VeskarUI/Setup/WordChip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

using Page = AppModel::FolderSetup::Page;
using SummaryNote = WizardTexts::SummaryNote;

namespace {

// Grey shares the return after the switch, which also gives a value outside the enumerators a
// result.
SetupNote::Tone toneOf(SummaryNote::Tone tone) {
    switch (tone) {
    case SummaryNote::Tone::blue: return SetupNote::Tone::blue;
    case SummaryNote::Tone::green: return SetupNote::Tone::green;
    case SummaryNote::Tone::grey: break;
    }
    return SetupNote::Tone::grey;
}

}  // namespace

GroupingPage::GroupingPage(AppModel& model, QWidget* parent) : SetupPage(parent), model_(model) {
    setObjectName(QStringLiteral("groupingPage"));
    build();
}

// The order of the addWidget calls is the order on the page. The summary later goes in at index 0,
// above the cards, and the notes go in before problems_, so both rely on what is placed here. The
// stretch at the end takes the spare height and keeps the rest at the top.
void GroupingPage::build() {
    heading_ = new Question(QString(), WizardTexts::groupingDetail(), this);
    column_ = scrollingColumn(this, heading_, QStringLiteral("groupingColumn"), 10);
    QWidget* inner = column_->parentWidget();

    for (const auto& [title, levels] : FolderSetupSession::groupings()) {
        auto* card = new ChoiceCard(title, std::nullopt, std::nullopt, inner);
        card->setObjectName(QStringLiteral("groupingCard"));
        // The handler keeps its own copy of the levels, as the loop's names are gone by the time
        // of a click. The false marks a ready grouping; the custom card passes true.
        connect(card, &QAbstractButton::clicked, this, [this, levels = levels] { model_.setup().setupGrouping(levels, false); });
        card->extra()->addSpacing(5);
        column_->addWidget(card);
        ready_.push_back(card);
        // ready_, examples_ and exampleKeys_ run in step by index. The example stays null and its
        // key empty until presentExamples() first fills them.
        examples_.push_back(nullptr);
        exampleKeys_.emplace_back();
    }
    // "Client" here is only a starting text; present() writes the detail again with the word in
    // force.
    custom_ = new ChoiceCard(QStringLiteral("Custom"), WizardTexts::customDetail(QStringLiteral("Client")),
                             std::nullopt, inner);
    custom_->setObjectName(QStringLiteral("customCard"));
    editor_ = new LevelEditor(model_, custom_);
    custom_->extra()->addSpacing(8);
    custom_->extra()->addWidget(editor_);
    // The custom card hands back the grouping already in force and changes only the flag, so the
    // level editor starts from the levels chosen last. Without a folder setup the click does
    // nothing.
    connect(custom_, &QAbstractButton::clicked, this, [this] {
        if (const auto& f = model_.setup().folderSetup()) model_.setup().setupGrouping(f->grouping, true);
    });
    column_->addWidget(custom_);
    words_ = wordBox(inner);
    column_->addWidget(words_);
    problems_ = new PageProblems(inner);
    column_->addWidget(problems_);
    column_->addStretch(1);
}

QWidget* GroupingPage::wordBox(QWidget* parent) {
    auto* box = new RoundBox(12, &RoundBox::controlFill, &RoundBox::faintEdge, parent);
    box->setObjectName(QStringLiteral("clientWordBox"));
    // The question, the chips and, for another word, its field: side by side
    // while they fit, the rest on a line below where they would not.
    auto* row = new SetupFlowRow(6);
    QLabel* ask = inkLabel(QStringLiteral("What do you call them?"), Look::font(13, QFont::Medium), 1.0, box);
    ask->setWordWrap(false);
    ask->setContentsMargins(0, 0, 6, 0);
    // As high as a chip, its text on the chips' middle.
    ask->setMinimumHeight(WordChip::height);
    ask->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(ask);
    QStringList words = WizardTexts::clientWords();
    words << QStringLiteral("Other");
    for (const QString& word : words) {
        auto* chip = new WordChip(word, box);
        row->addWidget(chip);
        chips_.push_back(chip);
    }
    // Stops before the last chip, "Other", which gets its own handler below. The chips were made
    // from words in order, so one index serves both lists.
    for (size_t i = 0; i + 1 < chips_.size(); ++i) {
        const QString word = words[static_cast<qsizetype>(i)];
        connect(chips_[i], &QAbstractButton::clicked, this, [this, word, i] {
            // "Client" is the word a layout without one reads as.
            setClientWord(i == 0 ? std::nullopt : std::optional(word));
        });
    }
    // Reads otherWord_ at the click, not when connected, so a word typed earlier is still used
    // after an offered chip was chosen in between.
    connect(chips_.back(), &QAbstractButton::clicked, this,
            [this] { setClientWord(WizardTexts::storedClientWord(WizardTexts::otherWord(otherWord_))); });
    other_ = new QLineEdit(box);
    other_->setObjectName(QStringLiteral("otherWord"));
    other_->setPlaceholderText(QStringLiteral("Word"));
    other_->setAccessibleName(QStringLiteral("Word"));
    other_->setFixedSize(110, WordChip::height);
    // textEdited comes only from the user's typing, not from setText(). So when presentWords()
    // fills the field, otherWord_ keeps the user's word and no change goes back to the model.
    connect(other_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        otherWord_ = typed;
        setClientWord(WizardTexts::storedClientWord(typed));
    });
    row->addWidget(other_);
    wordLine_ = inkLabel(QString(), Look::font(12), Look::secondary, box);
    wordLine_->setObjectName(QStringLiteral("clientWordLine"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addLayout(row);
    column->addWidget(wordLine_);
    return box;
}

// Changes a copy of the draft and hands the whole template to the model; an absent word clears the
// label. Without a folder setup there is no draft to change and the call does nothing.
void GroupingPage::setClientWord(const std::optional<QString>& word) {
    const auto& f = model_.setup().folderSetup();
    if (!f) return;
    FolderTemplate t = f->draft;
    t.clientLabel = word;
    model_.setup().setupChange(t);
}

void GroupingPage::present(const AppModel::FolderSetup& f) {
    const Date today = model_.now();
    const QString place = WizardTexts::placeName(f, today);
    heading_->setTexts(WizardTexts::groupingTitle(place), WizardTexts::groupingDetail());
    presentSummary(f, place);
    const auto& offered = FolderSetupSession::groupings();
    // Card i stands for offered[i], because build() made the cards from the same list in the same
    // order.
    for (size_t i = 0; i < ready_.size(); ++i) {
        ready_[i]->setOn(WizardTexts::groupingCardOn(f, offered[i].second));
        ready_[i]->setBadge(WizardTexts::groupingBadge(f, offered[i].second, place));
    }
    presentExamples(f, place);
    const QString label = WizardTexts::clientWord(f);
    custom_->setOn(f.customGrouping);
    custom_->setDetail(WizardTexts::customDetail(label));
    editor_->setVisible(f.customGrouping);
    if (f.customGrouping) editor_->present(f, place, today);
    presentWords(f);
    // The year note comes first and anchors on a top note left from an earlier call, if there is
    // one, else on the problems. The top note then goes directly before the problems. Either way
    // the column reads year note, top note, problems, whichever of the two appeared first.
    presentNote(yearNote_, WizardTexts::yearNote(f, WizardTexts::yearOf(today)), "yearNote",
                topNote_ ? static_cast<QWidget*>(topNote_) : problems_);
    presentNote(topNote_, WizardTexts::topNote(f), "topNote", problems_);
    problems_->setProblems(model_.setup().setupProblems(Page::grouping));
}

// An equal note leaves the widget alone, so its buttons keep the keyboard and a press under way.
// Any difference in the note rebuilds the whole widget, as its offers depend on the note too.
void GroupingPage::presentSummary(const AppModel::FolderSetup& f, const QString& place) {
    const std::optional<SummaryNote> note = WizardTexts::summaryNote(f, place);
    if (summary_ && note == summaryShown_) return;
    summaryShown_ = note;
    if (summary_) {
        // deleteLater() leaves the old note alive until control returns to the event loop, since
        // one of its buttons may still be handling the click that led here. Until then it is
        // hidden, and its name is cleared so that a search for "summaryNote" finds the new one.
        summary_->setObjectName(QString());
        summary_->hide();
        summary_->deleteLater();
        summary_ = nullptr;
    }
    if (!note) return;
    summary_ = new SetupNote(toneOf(note->tone), note->text, column_->parentWidget());
    summary_->setObjectName(QStringLiteral("summaryNote"));
    auto* offers = new QHBoxLayout;
    offers->setSpacing(8);
    switch (note->offer) {
    case SummaryNote::Offer::none: break;
    case SummaryNote::Offer::matchInstead: {
        auto* link = new LinkButton(Texts::titleText(WizardTexts::matchInsteadTitle(place)), 12.5, summary_);
        link->setObjectName(QStringLiteral("matchInstead"));
        connect(link, &QAbstractButton::clicked, this, [this] { model_.setup().setupMatch(); });
        offers->addWidget(link);
        break;
    }
    // Both offers end in the "my own way" button; matchOrOwn puts the match button in front of it.
    case SummaryNote::Offer::matchOrOwn:
    case SummaryNote::Offer::ownOnly: {
        if (note->offer == SummaryNote::Offer::matchOrOwn) {
            auto* match = new SmallButton(QStringLiteral("Match this"), true, summary_);
            match->setObjectName(QStringLiteral("matchThis"));
            connect(match, &QAbstractButton::clicked, this, [this] { model_.setup().setupMatch(); });
            offers->addWidget(match);
        }
        auto* own = new SmallButton(QStringLiteral("Set it up my own way"), false, summary_);
        own->setObjectName(QStringLiteral("ownWay"));
        connect(own, &QAbstractButton::clicked, this, [this] { model_.setup().setupOwnWay(); });
        offers->addWidget(own);
        break;
    }
    }
    offers->addStretch(1);
    summary_->extra()->addLayout(offers);
    column_->insertWidget(0, summary_);
    // Shown at once, as a child added to a visible parent does not come up by itself straight
    // away.
    summary_->show();
}

// Rebuilds an example only when its key changes. The key leaves out the levels, because card i has
// the same ones for as long as the page lives.
void GroupingPage::presentExamples(const AppModel::FolderSetup& f, const QString& place) {
    const auto& offered = FolderSetupSession::groupings();
    const QString label = WizardTexts::clientWord(f);
    const std::vector<NamePiece> project = NamePieces::projectPieces(f.draft, model_.now());
    QString pieces;
    // A mark after each piece tells slots from plain text and keeps the borders between pieces.
    // Place "Work", word "Client", a slot "Shoot" and a plain "-" give Work\3Client\3Shoot\1-\2;
    // without the marks, "ab" and "a" followed by "b" would look the same.
    for (const NamePiece& p : project) pieces += p.text + (p.slot ? u'\1' : u'\2');
    for (size_t i = 0; i < ready_.size(); ++i) {
        const QString key = place + u'\3' + label + u'\3' + pieces;
        if (examples_[i] && exampleKeys_[i] == key) continue;
        exampleKeys_[i] = key;
        if (examples_[i]) {
            examples_[i]->setObjectName(QString());
            examples_[i]->hide();
            examples_[i]->deleteLater();
        }
        examples_[i] = new ExamplePath(place, offered[i].second, label, project, ready_[i]);
        // The example lies on top of the card, which is itself the button: mouse events have to
        // pass through it for a click there to choose the grouping.
        examples_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        ready_[i]->extra()->addWidget(examples_[i]);
        examples_[i]->show();
    }
}

// The box shows only while some level of the grouping is a client level; an empty grouping hides
// it. Its chips and field are set even while hidden, so they are right when it comes back.
void GroupingPage::presentWords(const AppModel::FolderSetup& f) {
    const bool client = std::any_of(f.grouping.begin(), f.grouping.end(),
                                    [](const FolderTemplate::Level& l) { return l.kind == FolderTemplate::Level::Kind::client; });
    words_->setVisible(client);
    const QString label = WizardTexts::clientWord(f);
    const WizardTexts::WordChips state = WizardTexts::wordChips(label);
    for (size_t i = 0; i + 1 < chips_.size(); ++i) chips_[i]->setOn(state.on == qsizetype(i));
    chips_.back()->setOn(state.otherOn);
    other_->setVisible(state.otherOn);
    // The field shows the word, but keeps what is being typed when that stores the same word.
    if (WizardTexts::storedClientWord(other_->text()) != std::optional(label)) other_->setText(label);
    wordLine_->setText(WizardTexts::clientWordLine(label));
}

// The pointer comes by reference, so the caller's member is cleared and refilled. The same text
// keeps the widget, and no text with no note changes nothing.
void GroupingPage::presentNote(SetupNote*& note, const std::optional<QString>& text, const char* name, QWidget* before) {
    if (note && text && note->text() == *text) return;
    if (note) {
        note->setObjectName(QString());
        note->hide();
        note->deleteLater();
        note = nullptr;
    }
    if (!text) return;
    note = new SetupNote(SetupNote::Tone::grey, *text, column_->parentWidget());
    note->setObjectName(QString::fromLatin1(name));
    // The index is looked up at the moment of inserting, since an old note can still hold a place
    // in the column. The widget in before must be in the column: for a missing one indexOf() gives
    // -1, and the note would land at the end, below the stretch.
    column_->insertWidget(column_->indexOf(before), note);
    note->show();
}
