/*
 * Offers the places as cards and sends each click or typed letter to the model, which holds the
 * choice. The cards are built on the first present, because the setup decides which there are and
 * what they say. Later calls only switch them on or off, show or hide their parts, and renew the
 * scan block and the same-layout row. Those two are replaced only when a key made from their
 * content changes, so repeated calls leave them standing.
 */
#include "VeskarUI/Setup/PlacePage.h"
#include "VeskarModel/Drives/DriveSession.h"

#include "VeskarUI/Kit/ChipRow.h"
#include "VeskarUI/Kit/ChoiceCard.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Question.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/SmallButton.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/Setup/FolderPicker.h"
#include "VeskarUI/Setup/FoundLayoutBox.h"
#include "VeskarUI/Setup/ScrollingColumn.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using Place = AppModel::FolderSetup::Place;
using ScanBlock = WizardTexts::ScanBlock;

PlacePage::PlacePage(AppModel& model, QWidget* parent) : SetupPage(parent), model_(model) {
    setObjectName(QStringLiteral("placePage"));
}

// Runs once: the heading, the card texts and whether there is a card for an existing folder stay
// as this first setup gives them.
void PlacePage::build(const AppModel::FolderSetup& f) {
    built_ = true;
    // From here on only typing changes the name, so it outlasts a switch to another card and is
    // sent again when the new folder card is clicked.
    newName_ = f.place.kind == Place::Kind::newFolder ? f.place.name : QStringLiteral("Clients");
    heading_ = new Question(WizardTexts::placeTitle(f), WizardTexts::placeDetail(f), this);
    column_ = scrollingColumn(this, heading_, QStringLiteral("placeColumn"), 10);
    QWidget* inner = column_->parentWidget();

    const auto card = [inner](const WizardTexts::PlaceCard& texts) {
        return new ChoiceCard(texts.title, texts.detail, std::nullopt, inner);
    };
    if (!f.isComputer) {
        existing_ = card(WizardTexts::existingCard(f));
        existing_->setObjectName(QStringLiteral("existingCard"));
        picker_ = new FolderPicker(model_, existing_);
        existing_->extra()->addSpacing(8);
        existing_->extra()->addWidget(picker_);
        connect(existing_, &QAbstractButton::clicked, this, [this] {
            // The setup is fetched at the click, because f is only lent for the build and the path
            // may have changed since. Without a setup the click does nothing.
            if (const auto& s = model_.setup().folderSetup()) model_.setup().setupPlace(Place::existing(WizardTexts::existingCardPath(*s)));
        });
        column_->addWidget(existing_);
    }
    new_ = card(WizardTexts::newFolderCard(f));
    top_ = card(WizardTexts::topCard(f));
    new_->setObjectName(QStringLiteral("newCard"));
    top_->setObjectName(QStringLiteral("topCard"));
    block_ = nameBlock(new_);
    new_->extra()->addSpacing(8);
    new_->extra()->addWidget(block_);
    connect(new_, &QAbstractButton::clicked, this, [this] { model_.setup().setupPlace(Place::newFolder(newName_)); });
    connect(top_, &QAbstractButton::clicked, this, [this] { model_.setup().setupPlace(Place::top()); });
    column_->addWidget(new_);
    column_->addWidget(top_);
    column_->addStretch(1);
}

QWidget* PlacePage::nameBlock(QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("nameBlock"));
    // Keeps presses beside the field from reaching the card around it. On a computer folder the
    // block also shows while the top card is on, and such a press would otherwise go to the new
    // folder card.
    block->setAttribute(Qt::WA_NoMousePropagation);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    field_ = new QLineEdit(newName_, block);
    field_->setObjectName(QStringLiteral("newFolderName"));
    field_->setPlaceholderText(QStringLiteral("Folder name"));
    field_->setAccessibleName(QStringLiteral("Folder name"));
    field_->setFixedWidth(200);
    // textEdited comes from the user's typing and not from setText. Each letter sends the place
    // anew, so typing also chooses the new folder if the top was chosen before.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        newName_ = typed;
        model_.setup().setupPlace(Place::newFolder(newName_));
    });
    problem_ = inkLabel(QString(), Look::font(11.5), Look::statusRed(), block);
    problem_->setObjectName(QStringLiteral("placeProblem"));
    column->addWidget(field_, 0, Qt::AlignLeft);
    column->addWidget(problem_);
    return block;
}

void PlacePage::present(const AppModel::FolderSetup& f) {
    if (!built_) build(f);
    const bool isNew = f.place.kind == Place::Kind::newFolder;
    if (existing_) existing_->setOn(f.place.kind == Place::Kind::existing);
    new_->setOn(isNew);
    top_->setOn(f.place.kind == Place::Kind::top);
    // On a drive the name field belongs to the chosen new folder; on a computer folder it always shows.
    block_->setVisible(f.isComputer || isNew);
    const std::optional<QString> problem = model_.setup().setupPlaceProblem();
    problem_->setText(problem.value_or(QString()));
    // The label sits in the new folder's card, so a problem shows only while that card is the
    // choice.
    problem_->setVisible(problem && isNew);
    // There is a picker only on a drive. It is given the setup even while hidden, so it is up to
    // date when its card is chosen.
    if (picker_) {
        picker_->setVisible(f.place.kind == Place::Kind::existing);
        picker_->present(f, pluggedValue(model_.plugged(f.drive), &DriveSession::mount));
    }
    if (!f.isComputer) {
        presentScan(f);
        presentSameLayout();
    }
}

void PlacePage::presentScan(const AppModel::FolderSetup& f) {
    const std::optional<FolderTemplate> found = model_.setup().setupFound();
    const ScanBlock block = WizardTexts::scanBlock(f, found.has_value(), model_.setup().setupScansRunning());
    // The key is the kind of block and, for a found layout, also its encoding and count. A new
    // count thus rebuilds the box, while a running scan keeps its spinner. Whatever else should
    // renew the block has to go into the key.
    QString key = QString::number(static_cast<int>(block));
    if (block == ScanBlock::found) key += found->encoded() + WizardTexts::foundCount(*f.result);
    if (scan_ && key == scanShown_) return;
    scanShown_ = key;
    if (scan_) {
        // The old block lives on until the event loop deletes it, which lets a box still handling
        // its own click finish. Its name is cleared at once, so that a search for scanBlock finds
        // only the new one.
        scan_->setObjectName(QString());
        scan_->hide();
        scan_->deleteLater();
        scan_ = nullptr;
    }
    QWidget* parent = column_->parentWidget();
    switch (block) {
    // Leaves scan_ null, so the next call passes the key check and ends here again, with nothing
    // to build.
    case ScanBlock::none: return;
    case ScanBlock::found: {
        auto* box = new FoundLayoutBox(WizardTexts::foundLead(f), WizardTexts::foundCount(*f.result), found->chips(),
                                       parent);
        connect(box, &FoundLayoutBox::useThis, this, [this] { model_.setup().setupUseRead(); });
        scan_ = box;
        break;
    }
    case ScanBlock::scanning: {
        scan_ = new QWidget(parent);
        auto* row = new QHBoxLayout(scan_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new Spinner(16, scan_));
        row->addWidget(inkLabel(WizardTexts::scanningText(f), Look::font(12.5), Look::secondary,
                                scan_),
                       1);
        break;
    }
    case ScanBlock::unreadable:
        scan_ = new SetupNote(SetupNote::Tone::amber, WizardTexts::unreadableText(f), parent);
        break;
    case ScanBlock::noPattern:
        scan_ = new SetupNote(SetupNote::Tone::grey, WizardTexts::noPatternText(f), parent);
        break;
    }
    scan_->setObjectName(QStringLiteral("scanBlock"));
    // Index 0 puts the block above the cards.
    column_->insertWidget(0, scan_);
    scan_->show();
}

void PlacePage::presentSameLayout() {
    // Only the first start of this kind is offered, even if several drives could lend their
    // layout.
    std::optional<SetupStart> same;
    for (const SetupStart& p : model_.setup().setupStarts()) {
        if (p.kind == SetupStart::Kind::sameAsDrive) {
            same = p;
            break;
        }
    }
    // Without an offer the key is empty, just as sameShown_ starts, so a page that never has one
    // returns on the next line. With an offer it holds at least the two line breaks and cannot be
    // empty.
    const QString key = same ? same->id + u'\n' + same->drive + u'\n' + same->summary : QString();
    if (key == sameShown_ && (same_ != nullptr) == same.has_value()) return;
    sameShown_ = key;
    if (same_) {
        same_->setObjectName(QString());
        same_->hide();
        same_->deleteLater();
        same_ = nullptr;
    }
    if (!same) return;
    same_ = new QWidget(column_->parentWidget());
    same_->setObjectName(QStringLiteral("sameLayout"));
    auto* row = new QHBoxLayout(same_);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(4);
    QLabel* lead = inkLabel(WizardTexts::sameLayoutLead(same->drive), Look::font(12.5),
                            Look::secondary, same_);
    lead->setWordWrap(false);
    auto* link = new LinkButton(Texts::titleText(same->summary), 12.5, same_);
    link->setObjectName(QStringLiteral("sameLayoutLink"));
    // A long layout summary is cut rather than widening the page past its column.
    link->setMinimumWidth(80);
    connect(link, &QAbstractButton::clicked, this,
            [this, kind = same->kind, id = same->id] { model_.setup().setupStart(kind, id); });
    row->addWidget(lead);
    row->addWidget(link);
    row->addStretch(1);
    // The position is looked up because a scan block at the start moves every card down by one;
    // the row goes right after the top card and before the stretch.
    column_->insertWidget(column_->indexOf(top_) + 1, same_);
    same_->show();
}
