/*
 * Builds one row of editable widgets whose changes go through editDraft, so each edit starts from
 * the model's current draft rather than the template the row was made with. The row keeps no
 * template itself: update() brings the stored name back into the field. An empty name field is a
 * passing state that is never written.
 */
#include "VeskarUI/Setup/DownloadsRow.h"

#include "VeskarModel/InsideEdits.h"
#include "VeskarUI/Kit/CapsuleMenu.h"
#include "VeskarUI/Kit/FolderIcon.h"
#include "VeskarUI/Kit/IconButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Setup/DraftEdit.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QHBoxLayout>

DownloadsRow::DownloadsRow(AppModel& model, const FolderTemplate& t, QWidget* parent)
    : BuilderRow(0, new QWidget, parent), model_(model) {
    setObjectName(QStringLiteral("downloadsRow"));
    auto* line = new QHBoxLayout(content());
    line->setContentsMargins(0, 5, 0, 5);
    line->setSpacing(8);
    line->addWidget(new FolderIcon(true, content()));
    name_ = new NameField(shownName(t), 170, [this](const QString& text) {
        // Emptied to type a new name: nothing is written, and the field stays empty meanwhile.
        if (text.isEmpty()) {
            name_->setValue(text);
            return;
        }
        editDraft(model_, [&](const FolderTemplate& d) { return InsideEdits::renameDownloads(d, text); });
    }, content());
    // Return or loss of focus ends the typing. An empty field then gets its name from the draft of
    // that moment, and the check on f covers a set-up that has ended meanwhile.
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        const auto& f = model_.setup().folderSetup();
        if (f && name_->text().isEmpty()) name_->setValue(shownName(f->draft));
    });
    line->addWidget(name_);
    CapsuleMenu::Options options;
    // Each option carries its enum value as an int, which the handler below casts back, so both
    // casts must stay in step.
    for (InsideEdits::Holds h : InsideEdits::allHolds) options.emplace_back(WizardTexts::holdsLabel(h), static_cast<int>(h));
    menu_ = new CapsuleMenu(options, static_cast<int>(InsideEdits::Holds::downloads), content());
    menu_->setObjectName(QStringLiteral("holdsMenu"));
    menu_->setToolTip(Look::plainTip(WizardTexts::downloadsHelp()));
    connect(menu_, &CapsuleMenu::selectionChosen, this, [this](const QVariant& value) {
        const auto holds = static_cast<InsideEdits::Holds>(value.toInt());
        editDraft(model_, [&](const FolderTemplate& d) { return InsideEdits::setDownloadsHolds(d, holds); });
    });
    line->addWidget(menu_);
    line->addStretch(1);

    // Buttons start disabled, and of the four only remove_ is switched on.
    const auto button = [this](const QString& symbol, const QString& help) {
        auto* b = new IconButton(symbol, help);
        b->setEnabled(false);
        addAction(b);
        return b;
    };
    add_ = button(QStringLiteral("plus"), WizardTexts::addInsideHelp());
    up_ = button(QStringLiteral("arrow.up"), WizardTexts::moveUpHelp());
    down_ = button(QStringLiteral("arrow.down"), WizardTexts::moveDownHelp());
    remove_ = button(QStringLiteral("xmark"), WizardTexts::removeHelp());
    remove_->setEnabled(true);
    connect(remove_, &QAbstractButton::clicked, this, [this] { editDraft(model_, InsideEdits::removeDownloads); });
}

QString DownloadsRow::shownName(const FolderTemplate& t) {
    return t.downloads ? *t.downloads : t.downloadsFolder();
}

// Refilling the field during typing would put the old name back under the cursor.
void DownloadsRow::update(const FolderTemplate& t) {
    // A field being emptied to type a new name stays empty until it is left.
    if (name_->hasFocus() && name_->text().isEmpty()) return;
    name_->setValue(shownName(t));
}

// The disabled buttons are left out, as they cannot take focus.
QList<QWidget*> DownloadsRow::focusChain() const { return {name_, menu_, remove_}; }
