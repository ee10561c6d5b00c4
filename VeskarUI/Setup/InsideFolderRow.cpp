/*
 * Builds the controls for one folder of the draft and ties them to its index path. A control does
 * not change the row: it passes an edit for that path to editDraft(). The owner then compares
 * shapeOf() for the new draft with shape(), and either calls update() or makes a new row. That
 * comparison has to come first, because the path and the set of controls are fixed at
 * construction.
 */
#include "VeskarUI/Setup/InsideFolderRow.h"

#include "VeskarUI/Kit/CapsuleMenu.h"
#include "VeskarUI/Kit/FolderIcon.h"
#include "VeskarUI/Kit/IconButton.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/Slot.h"
#include "VeskarUI/Setup/DraftEdit.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Holds what decides which controls a row has and which are enabled. The name and the camera word
// are left out on purpose: if they counted, typing would replace the row and lose the field being
// typed in.
auto InsideFolderRow::shapeOf(const FolderTemplate& t, const InsideEdits::Row& row) -> Shape {
    return {row.path, row.folder.role, InsideEdits::menu(t, row.path), InsideEdits::canMove(t, row.path, true), InsideEdits::canMove(t, row.path, false)};
}

// The indent is the path's length less one: path {2} gives 0 and path {2, 0} gives 1. A row's path
// therefore needs at least one index.
InsideFolderRow::InsideFolderRow(AppModel& model, const FolderTemplate& t, const InsideEdits::Row& row, QWidget* parent)
    : BuilderRow(static_cast<int>(row.path.size()) - 1, new QWidget, parent), model_(model), shape_(shapeOf(t, row)) {
    setObjectName(QStringLiteral("insideRow"));
    // The handlers below capture this copy, since the row passed in need not outlive the
    // constructor.
    const InsideEdits::Path path = row.path;
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 5, 0, 5);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new FolderIcon(row.folder.role != FolderTemplate::Folder::Role::plain, content()));
    name_ = new NameField(row.folder.name, 170, [this, path](const QString& text) {
        editDraft(model_, [&](const FolderTemplate& d) { return InsideEdits::renameFolder(d, path, text); });
    }, content());
    line->addWidget(name_);
    if (shape_.menu) {
        CapsuleMenu::Options options;
        for (InsideEdits::Holds h : *shape_.menu) options.emplace_back(WizardTexts::holdsLabel(h), static_cast<int>(h));
        // The menu carries plain integers: the enum is cast to int for the options and the present
        // choice, and cast back in the handler.
        menu_ = new CapsuleMenu(options, static_cast<int>(InsideEdits::holdsOf(row.folder.role)), content());
        menu_->setObjectName(QStringLiteral("holdsMenu"));
        connect(menu_, &CapsuleMenu::selectionChosen, this, [this, path](const QVariant& value) {
            const auto holds = static_cast<InsideEdits::Holds>(value.toInt());
            editDraft(model_, [&](const FolderTemplate& d) { return InsideEdits::setHolds(d, holds, path); });
        });
        line->addWidget(menu_);
    }
    line->addStretch(1);
    column->addLayout(line);
    // Runs after the column has its layout and first line, because the camera line is appended to
    // that layout.
    if (InsideEdits::cameraSwitchShown(row.folder.role)) buildCameraLine(row.folder);

    // The four action buttons differ only in symbol, help, state and edit; the edit is copied into
    // the click handler together with the path it holds.
    const auto button = [this](const QString& symbol, const QString& help, bool enabled, auto edit) {
        auto* b = new IconButton(symbol, help);
        b->setEnabled(enabled);
        connect(b, &QAbstractButton::clicked, this, [this, edit] { editDraft(model_, edit); });
        addAction(b);
        return b;
    };
    // Whether a folder can be added depends on the path alone, which is part of the shape, so this
    // state cannot go stale in a row that is kept.
    add_ = button(QStringLiteral("plus"), WizardTexts::addInsideHelp(), InsideEdits::canAddInside(path),
                  [path](const FolderTemplate& d) { return InsideEdits::addInside(d, path); });
    up_ = button(QStringLiteral("arrow.up"), WizardTexts::moveUpHelp(), shape_.up,
                 [path](const FolderTemplate& d) { return InsideEdits::moveFolder(d, path, true); });
    down_ = button(QStringLiteral("arrow.down"), WizardTexts::moveDownHelp(), shape_.down,
                   [path](const FolderTemplate& d) { return InsideEdits::moveFolder(d, path, false); });
    remove_ = button(QStringLiteral("xmark"), WizardTexts::removeHelp(), true,
                     [path](const FolderTemplate& d) { return InsideEdits::removeFolder(d, path); });
}

// Whether the switch is on follows from the role, which is part of the shape. The slot and the
// word field exist only in a row built with it on; otherwise word_ stays null.
void InsideFolderRow::buildCameraLine(const FolderTemplate::Folder& folder) {
    const InsideEdits::Path path = shape_.path;
    const bool on = InsideEdits::cameraSwitchOn(folder.role);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(26, 0, 0, 0);
    line->setSpacing(6);
    cameras_ = new QCheckBox(WizardTexts::cameraSwitch(on), content());
    cameras_->setObjectName(QStringLiteral("cameraSwitch"));
    cameras_->setAccessibleName(cameras_->text());
    cameras_->setFont(Look::font(12));
    InkFollower::follow(cameras_, [](const QPalette& p) { return Look::ink(p, Look::secondary); });
    // Set before the signal is connected, so that building a row does not itself run an edit on
    // the draft.
    cameras_->setChecked(on);
    connect(cameras_, &QCheckBox::toggled, this, [this, path](bool checked) {
        editDraft(model_, [&](const FolderTemplate& d) { return InsideEdits::setCameraFolders(d, checked, path); });
    });
    line->addWidget(cameras_);
    if (on) {
        line->addWidget(new Slot(WizardTexts::cameraSlot(), 12, content()));
        word_ = new NameField(folder.cameraWord.value_or(QString()), 90, [this, path](const QString& text) {
            editDraft(model_, [&](const FolderTemplate& d) { return InsideEdits::setCameraWord(d, text, path); });
        }, content());
        word_->setObjectName(QStringLiteral("cameraWord"));
        word_->setPlaceholderText(WizardTexts::cameraWordPlaceholder());
        word_->setAccessibleName(WizardTexts::cameraWordName());
        word_->setFont(Look::font(12));
        line->addWidget(word_);
    }
    line->addStretch(1);
    // The cast holds because the constructor gave the content a QVBoxLayout.
    static_cast<QVBoxLayout*>(content()->layout())->addLayout(line);
}

// Does not check the shape; the caller must have found it equal. With an equal role, word_ is
// there exactly when the folder needs it.
void InsideFolderRow::update(const FolderTemplate::Folder& folder) {
    name_->setValue(folder.name);
    if (word_) word_->setValue(folder.cameraWord.value_or(QString()));
}

// Optional controls are skipped, so positions shift: the add button is at 1 in a bare row and at 2
// behind a menu. InsidePage uses these positions to put the keyboard back after a rebuild.
QList<QWidget*> InsideFolderRow::focusChain() const {
    QList<QWidget*> chain{name_};
    if (menu_) chain << menu_;
    if (cameras_) chain << cameras_;
    if (word_) chain << word_;
    chain << add_ << up_ << down_ << remove_;
    return chain;
}
