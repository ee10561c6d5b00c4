/*
 * Shows the draft's inside folders as a list of rows, with buttons below that add ready-made
 * folders and notes on what is missing. Controls edit the model's draft; present() then brings the
 * page in line with it. Rows are kept while their shapes match the draft and are otherwise rebuilt
 * as a whole, with the keyboard put back at the nearest matching control.
 */
#include "VeskarUI/Setup/InsidePage.h"

#include "VeskarUI/Kit/AddButton.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Question.h"
#include "VeskarUI/Kit/SetupFlowRow.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Setup/DownloadsRow.h"
#include "VeskarUI/Setup/DraftEdit.h"
#include "VeskarUI/Setup/FolderListBox.h"
#include "VeskarUI/Setup/InsideFolderRow.h"
#include "VeskarUI/Setup/PageProblems.h"
#include "VeskarUI/Setup/ScrollingColumn.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

InsidePage::InsidePage(AppModel& model, QWidget* parent) : SetupPage(parent), model_(model) {
    setObjectName(QStringLiteral("insidePage"));
    column_ = scrollingColumn(this, new Question(WizardTexts::insideTitle(), WizardTexts::insideDetail(), this),
                              QStringLiteral("insideColumn"), 10);
    QWidget* inner = column_->parentWidget();

    list_ = new FolderListBox(inner);
    empty_ = inkLabel(WizardTexts::noInsideFolders(), Look::font(12.5), Look::secondary, list_);
    empty_->setObjectName(QStringLiteral("noInsideFolders"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(14, 14, 14, 14);
    // The label for an empty list stays in the layout for good, ahead of the rows, and is only
    // shown or hidden.
    list_->rows()->addWidget(empty_);
    column_->addWidget(list_);

    auto* chipsBox = new QWidget(inner);
    auto* chips = new SetupFlowRow(6, chipsBox);
    for (InsideEdits::Chip c : InsideEdits::allChips) {
        auto* b = new AddButton(WizardTexts::chipTitle(c), chipsBox);
        b->setAccessibleName(WizardTexts::chipTitle(c));
        connect(b, &QAbstractButton::clicked, this,
                [this, c] { editDraft(model_, [c](const FolderTemplate& d) { return InsideEdits::addChip(d, c); }); });
        chips->addWidget(b);
        // Filled for each chip in allChips, which is why the later chips_.at() calls find their
        // button.
        chips_[c] = b;
    }
    // presentNotes() inserts the media note at index 2 and so counts on the list and the chips
    // being the first two items.
    column_->addWidget(chipsBox);
    problems_ = new PageProblems(inner);
    column_->addWidget(problems_);
    column_->addStretch(1);
}

void InsidePage::present(const AppModel::FolderSetup& f) {
    presentRows(f.draft);
    for (const auto& [c, button] : chips_) button->setEnabled(InsideEdits::chipEnabled(f.draft, c));
    presentNotes(f.draft);
    problems_->setProblems(model_.setup().setupProblems(AppModel::FolderSetup::Page::inside));
}

void InsidePage::presentRows(const FolderTemplate& t) {
    const std::vector<InsideEdits::Row> now = InsideEdits::rows(t);
    // The sizes are compared first, so rows_[i] exists for each index the loop reaches, and the
    // loop ends at the first difference. Two folders that swap places can still count as the same:
    // the paths stay 0 and 1, and if the rest of the shapes agree only the names are exchanged.
    bool same = now.size() == rows_.size() && (downloads_ != nullptr) == InsideEdits::hasDownloadsRow(t);
    for (size_t i = 0; same && i < now.size(); ++i) same = rows_[i]->shape() == InsideFolderRow::shapeOf(t, now[i]);
    if (same) {
        for (size_t i = 0; i < now.size(); ++i) rows_[i]->update(now[i].folder);
        if (downloads_) downloads_->update(t);
        return;
    }

    // The keyboard stays where it was: the same control of the row at the same place.
    std::optional<InsideEdits::Path> focusPath;
    qsizetype focusIndex = 0;
    QWidget* focus = QApplication::focusWidget();
    // Taken before the old rows are hidden, because hiding a widget takes the keyboard away from
    // it.
    bool focusInList = focus && list_->isAncestorOf(focus);
    for (InsideFolderRow* r : rows_) {
        if (focus && r->isAncestorOf(focus)) {
            focusPath = r->shape().path;
            // Gives -1 when the focus is on a part inside a control rather than on the control
            // itself; the clamp below turns that into 0, the name.
            focusIndex = r->focusChain().indexOf(focus);
        }
    }
    // An empty path stands for the downloads row, as a folder's path has at least one index.
    if (downloads_ && focus && downloads_->isAncestorOf(focus)) focusPath = InsideEdits::Path{};

    // The edit that led here may come from a control in one of these rows, so they are hidden now
    // and deleted only once the event loop runs again.
    for (InsideFolderRow* r : rows_) {
        r->hide();
        r->deleteLater();
    }
    rows_.clear();
    if (downloads_) {
        downloads_->hide();
        downloads_->deleteLater();
        downloads_ = nullptr;
    }
    empty_->setVisible(t.inside.empty());
    for (const InsideEdits::Row& row : now) {
        auto* r = new InsideFolderRow(model_, t, row, list_);
        list_->rows()->addWidget(r);
        r->show();
        rows_.push_back(r);
    }
    if (InsideEdits::hasDownloadsRow(t)) {
        downloads_ = new DownloadsRow(model_, t, list_);
        list_->rows()->addWidget(downloads_);
        downloads_->show();
    }

    // When the keyboard was outside the list, the rebuild must not pull it in.
    if (!focusInList) return;
    QList<QWidget*> chain;
    // Matches by place, not by folder. After {1} of three rows is removed, the focus goes to the
    // new {1}, the former {2}. After {2} is removed no path matches, and the last row takes it.
    for (InsideFolderRow* r : rows_) {
        if (focusPath && r->shape().path == *focusPath) chain = r->focusChain();
    }
    if (chain.isEmpty() && downloads_ && focusPath && focusPath->empty()) chain = downloads_->focusChain();
    if (chain.isEmpty() && !rows_.empty()) chain = rows_.back()->focusChain();
    // With no row left to take the keyboard it goes to the chip that adds an empty folder.
    if (chain.isEmpty()) {
        chips_.at(InsideEdits::Chip::emptyFolder)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The new row can have fewer controls. The remove button is at 5 in a row with a menu and no
    // camera line; without the menu the chain ends at 4, which is the remove button again.
    focusIndex = std::clamp<qsizetype>(focusIndex, 0, chain.size() - 1);
    // A control that cannot take the keyboard (a move at the end) hands it to the row's name.
    QWidget* target = chain[focusIndex]->isEnabled() ? chain[focusIndex] : chain.front();
    target->setFocus(Qt::OtherFocusReason);
}

void InsidePage::presentNotes(const FolderTemplate& t) {
    QWidget* inner = list_->parentWidget();
    // Keeps a note whose tone and text are still wanted, and otherwise replaces or drops it.
    const auto replace = [&](SetupNote*& note, std::optional<std::pair<SetupNote::Tone, QString>> want, int at,
                             const QString& name) {
        if (note && (!want || note->tone() != want->first || note->text() != want->second)) {
            // Deleted at once, not later, so that its place in the column is free before the next
            // index is used.
            delete note;
            note = nullptr;
        }
        if (want && !note) {
            note = new SetupNote(want->first, want->second, inner);
            note->setObjectName(name);
            column_->insertWidget(at, note);
            note->show();
        }
    };
    std::optional<std::pair<SetupNote::Tone, QString>> media;
    if (const auto m = InsideEdits::missingMedia(t)) {
        media = {m->tone == InsideEdits::MediaNote::Tone::grey ? SetupNote::Tone::grey : SetupNote::Tone::amber,
                 WizardTexts::mediaNote(*m)};
    }
    replace(mediaNote_, media, 2, QStringLiteral("mediaNote"));
    std::optional<std::pair<SetupNote::Tone, QString>> downloads;
    if (!InsideEdits::hasDownloadsRow(t)) downloads = {SetupNote::Tone::grey, WizardTexts::noDownloadsNote(t)};
    // The index is worked out after the media note is settled: 3 with that note and 2 without, so
    // this one stands between it and the problems. It appears only while there is no downloads
    // row.
    replace(downloadsNote_, downloads, column_->indexOf(problems_), QStringLiteral("downloadsNote"));
}

// Follows the page from top to bottom. A rebuild replaces the row widgets, so a chain taken before
// it must be asked for again.
QList<QWidget*> InsidePage::focusChain() const {
    QList<QWidget*> chain;
    for (InsideFolderRow* r : rows_) chain << r->focusChain();
    if (downloads_) chain << downloads_->focusChain();
    for (InsideEdits::Chip c : InsideEdits::allChips) chain << chips_.at(c);
    return chain;
}
