/*
 * Shows the project folder's name and lets the controls change it along one path: a handler passes
 * an edit to change(), which applies it to a copy of the draft and sends that to the model.
 * present() writes the model's state back into the controls, the notes and the problems, and
 * presentPreview() swaps the name widget when its key differs. Most widgets are built once by the
 * constructor; the preview name and the green note are made and retired while presenting.
 */
#include "VeskarUI/Setup/NamePage.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/NamePiece.h"
#include "VeskarUI/Kit/Pieces.h"
#include "VeskarUI/Kit/Question.h"
#include "VeskarUI/Kit/WheelGuard.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Setup/NamePieces.h"
#include "VeskarUI/Setup/PageProblems.h"
#include "VeskarUI/Setup/RoundBox.h"
#include "VeskarUI/Setup/ScrollingColumn.h"
#include "VeskarUI/Setup/Segments.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using Page = AppModel::FolderSetup::Page;

namespace {

// One row of the choices: a 120-wide first cell, then the control.
QHBoxLayout* choiceRow(QVBoxLayout* panel, QWidget* first) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    first->setFixedWidth(120);
    row->addWidget(first);
    panel->addLayout(row);
    return row;
}

// Looks for an opacity effect already on the widget, so that repeated calls just change its
// number; the first call installs one, owned by the widget.
void dim(QWidget* w, bool on) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(on ? 1.0 : 0.4);
}

}  // namespace

NamePage::NamePage(AppModel& model, QWidget* parent) : SetupPage(parent), model_(model) {
    setObjectName(QStringLiteral("namePage"));
    auto* heading = new Question(WizardTexts::nameTitle(), WizardTexts::nameDetail(), this);
    column_ = scrollingColumn(this, heading, QStringLiteral("nameColumn"), 12);
    // The widgets below belong to the scrolled inner widget, which is the parent of the column's
    // layout, and not to the page itself.
    QWidget* inner = column_->parentWidget();

    preview_ = new RoundBox(12, &RoundBox::panelFill, {}, inner);
    preview_->setObjectName(QStringLiteral("namePreview"));
    previewRow_ = new QHBoxLayout(preview_);
    previewRow_->setContentsMargins(14, 12, 14, 12);
    previewRow_->setSpacing(10);
    auto* icon = new SymbolLabel(QStringLiteral("folder.fill"), [](const QPalette& p) { return Look::systemBlue(p); }, 22,
                                 preview_);
    previewRow_->addWidget(icon);
    // Keeps the name at the left. presentPreview() inserts the name at index 1, between the icon
    // and this stretch, so the icon has to stay the first item.
    previewRow_->addStretch(1);
    column_->addWidget(preview_);
    column_->addWidget(choices(inner));
    withoutDate_ = new SetupNote(SetupNote::Tone::grey, WizardTexts::withoutDateNote(), inner);
    withoutDate_->setObjectName(QStringLiteral("withoutDateNote"));
    column_->addWidget(withoutDate_);
    problems_ = new PageProblems(inner);
    column_->addWidget(problems_);
    column_->addStretch(1);
}

QWidget* NamePage::choices(QWidget* parent) {
    auto* panel = new RoundBox(12, &RoundBox::controlFill, &RoundBox::faintEdge, parent);
    panel->setObjectName(QStringLiteral("nameChoices"));
    panel->setFont(Look::font(13));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(14, 14, 14, 14);
    rows->setSpacing(12);

    date_ = new QCheckBox(QStringLiteral("The date"), panel);
    date_->setObjectName(QStringLiteral("dateBox"));
    style_ = new QComboBox(panel);
    style_->setObjectName(QStringLiteral("dateStyle"));
    style_->setAccessibleName(QStringLiteral("Date style"));
    // Each entry carries its enum value as data, so the handler and present() go by that value and
    // not by the entry's place in the menu.
    for (NewShoot::DateStyle s : NewShoot::DateStyles::allCases)
        style_->addItem(NewShoot::DateStyles::rawValue(s), static_cast<int>(s));
    style_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    WheelGuard::install(style_);
    QHBoxLayout* row = choiceRow(rows, date_);
    row->addWidget(style_);
    row->addStretch(1);
    // The boxes use clicked and the menu uses activated because these come from the user's action
    // and not from setChecked() or setCurrentIndex(). present() can therefore write the controls
    // without starting another change.
    connect(date_, &QCheckBox::clicked, this, [this](bool on) { change([on](FolderTemplate& t) { t.setUsesDate(on); }); });
    connect(style_, &QComboBox::activated, this, [this](int index) {
        const auto style = static_cast<NewShoot::DateStyle>(style_->itemData(index).toInt());
        change([style](FolderTemplate& t) { t.date = style; });
    });

    name_ = new QCheckBox(QStringLiteral("Project name"), panel);
    name_->setObjectName(QStringLiteral("nameBox"));
    row = choiceRow(rows, name_);
    row->addWidget(inkLabel(QStringLiteral("You type it in New project."), Look::font(12), Look::secondary, panel));
    row->addStretch(1);
    connect(name_, &QCheckBox::clicked, this, [this](bool on) { change([on](FolderTemplate& t) { t.shootName = on; }); });

    orderLabel_ = plainLabel(QStringLiteral("Which first"), Look::font(13), 1.0, panel);
    order_ = new Segments({QStringLiteral("Date first"), QStringLiteral("Name first")}, panel);
    order_->setObjectName(QStringLiteral("order"));
    row = choiceRow(rows, orderLabel_);
    row->addWidget(order_);
    row->addStretch(1);
    connect(order_, &Segments::chosen, this,
            [this](int index) { change([index](FolderTemplate& t) { t.setNameBeforeDate(index == 1); }); });

    betweenLabel_ = plainLabel(QStringLiteral("Between them"), Look::font(13), 1.0, panel);
    QStringList titles;
    // The titles keep the order of betweenChoices(), which lets the handler below use the chosen
    // index to look up the value: index 0 is the first pair, and its second member goes into the
    // template.
    for (const auto& [title, value] : WizardTexts::betweenChoices()) titles << title;
    between_ = new Segments(titles, panel);
    between_->setObjectName(QStringLiteral("between"));
    row = choiceRow(rows, betweenLabel_);
    row->addWidget(between_);
    row->addStretch(1);
    connect(between_, &Segments::chosen, this, [this](int index) {
        const QString value = WizardTexts::betweenChoices().at(static_cast<size_t>(index)).second;
        change([value](FolderTemplate& t) { t.setBetween(value); });
    });
    return panel;
}

// With no folder setup open nothing is edited or sent; otherwise the model hears of one complete
// template for each use of a control.
void NamePage::change(const std::function<void(FolderTemplate&)>& edit) {
    const auto& f = model_.setup().folderSetup();
    if (!f) return;
    FolderTemplate t = f->draft;
    edit(t);
    model_.setup().setupChange(t);
}

void NamePage::present(const AppModel::FolderSetup& f) {
    const WizardTexts::NameControls c = WizardTexts::nameControls(f.draft);
    presentPreview(f);

    const std::optional<QString> matched = WizardTexts::matchedNote(f);
    // A note whose text still fits is left alone. If the text has changed or the match is gone,
    // the old note is retired first.
    if (matched_ && (!matched || matched_->text() != *matched)) {
        matched_->setObjectName(QString());
        matched_->hide();
        matched_->deleteLater();
        // The null tells the next block that no note stands, so a changed text gets a new note in
        // this same call.
        matched_ = nullptr;
    }
    if (matched && !matched_) {
        matched_ = new SetupNote(SetupNote::Tone::green, *matched, preview_->parentWidget());
        matched_->setObjectName(QStringLiteral("matchedNote"));
        // The index is looked up afresh, which keeps the note right below the preview and above
        // the choices.
        column_->insertWidget(column_->indexOf(preview_) + 1, matched_);
        matched_->show();
    }

    date_->setChecked(c.dateIn);
    date_->setEnabled(c.dateEnabled);
    // findData() gives -1 for a value the menu does not hold, and the menu then shows no
    // selection.
    style_->setCurrentIndex(style_->findData(static_cast<int>(f.draft.date)));
    style_->setEnabled(c.menuEnabled);
    name_->setChecked(c.nameIn);
    name_->setEnabled(c.nameEnabled);
    order_->setCurrent(c.nameFirst ? 1 : 0);
    between_->setCurrent(c.between);
    // One flag governs both segment rows: the controls are disabled and their labels fade to 0.4,
    // so a row looks switched off as a whole.
    order_->setEnabled(c.bothIn);
    between_->setEnabled(c.bothIn);
    dim(orderLabel_, c.bothIn);
    dim(betweenLabel_, c.bothIn);
    withoutDate_->setVisible(c.withoutDateNote);
    problems_->setProblems(model_.setup().setupProblems(Page::name));
}

void NamePage::presentPreview(const AppModel::FolderSetup& f) {
    const WizardTexts::NameControls c = WizardTexts::nameControls(f.draft);
    const std::vector<NamePiece> pieces = NamePieces::projectPieces(f.draft, model_.now());
    // The key stands for what the preview shows: a leading mark for the request to pick something,
    // then each text with a mark that tells a slot from plain text.
    QString key = c.pickOne ? QStringLiteral("\1") : QString();
    for (const NamePiece& p : pieces) key += p.text + (p.slot ? u'\1' : u'\2');
    // An unchanged key keeps the widget. The test of previewName_ makes the first call build one
    // whatever the key is.
    if (previewName_ && key == previewKey_) return;
    previewKey_ = key;
    if (previewName_) {
        // Until the event loop deletes it, the old widget remains a child of the box, so it is
        // hidden and gives up the name its successor takes below.
        previewName_->setObjectName(QString());
        previewName_->hide();
        previewName_->deleteLater();
    }
    if (c.pickOne) {
        previewName_ = plainLabel(QStringLiteral("Pick at least one"), Look::font(22, QFont::DemiBold), Look::tertiary,
                                  preview_);
    } else {
        previewName_ = new Pieces(pieces, 20, QFont::DemiBold, preview_);
    }
    previewName_->setObjectName(QStringLiteral("previewName"));
    previewRow_->insertWidget(1, previewName_);
    previewName_->show();
}
