/*
 * Asks for a yes before a folder is made at the top of a drive. The constructor lays out the parts
 * that don't vary and leaves the heading, the names, the error and the plug-in line empty; present
 * fills them from the FolderSetup it is given and can be called again for each change. Nothing is
 * created here: the buttons only call the model's set-up, and the page keeps no copy of the set-up
 * between calls.
 */
#include "VeskarUI/Setup/CreateTopStep.h"
#include "VeskarModel/Drives/DriveList.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/Panel.h"
#include "VeskarUI/Kit/SafetyLine.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupError.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Enough for the longest folder name, at the panel's width.
constexpr int nameLines = 6;
constexpr int driveLines = 2;

// The colour is a function of the palette rather than a fixed value, which lets each caller pick
// its ink from the palette it is handed.
QLabel* topSymbol(const QString& name, SymbolLabel::Colour colour, QWidget* parent) {
    return new SymbolLabel(name, std::move(colour), 11, parent);
}

}  // namespace

CreateTopStep::CreateTopStep(AppModel& model, QWidget* parent) : SetupPage(parent), model_(model) {
    setObjectName(QStringLiteral("createTopStep"));
    heading_ = new SetupHeading(QString(), QString(), this);

    auto* where = new Panel(this);
    auto* driveRow = new QHBoxLayout;
    driveRow->setSpacing(6);
    driveRow->addWidget(topSymbol(QStringLiteral("externaldrive.fill"),
                                        [](const QPalette& p) { return Look::ink(p, Look::secondary); }, where));
    drive_ = limitedLabel(driveLines, Look::font(12.5), 1.0, where);
    drive_->setObjectName(QStringLiteral("driveName"));
    driveRow->addWidget(drive_, 1);
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(6);
    // The indent sets the folder's row in under the drive's, so that it reads as lying inside the
    // drive.
    folderRow->addSpacing(18);
    folderRow->addWidget(topSymbol(QStringLiteral("folder.fill"), [](const QPalette& p) { return Look::systemBlue(p); }, where));
    // The folder about to be made is shown whole: a long name with nowhere to
    // break it wraps anywhere rather than being cut at the panel's edge.
    folder_ = limitedLabel(nameLines, Look::font(12.5, QFont::DemiBold), 1.0, where);
    folder_->setObjectName(QStringLiteral("folderName"));
    folderRow->addWidget(folder_);
    // This label takes the row's stretch and the folder's name has none, so spare width falls
    // after the words and they stay beside the name.
    folderRow->addWidget(inkLabel(QStringLiteral("new \u00B7 empty"), Look::font(11), Look::accentBlue, where), 1);
    where->rows()->addLayout(driveRow);
    where->rows()->addLayout(folderRow);

    auto* promises = new Panel(this);
    promises->rows()->addWidget(new SafetyLine(QStringLiteral("plus.rectangle.on.folder"),
                                               QStringLiteral("One empty folder, only when you click Create."), promises));
    promises->rows()->addWidget(new SafetyLine(QStringLiteral("lock"),
                                               QStringLiteral("The only folder Veskar ever makes at the top of a drive."),
                                               promises));
    error_ = new SetupError(this);
    // While the drive is unplugged there is nowhere to make the folder: Create
    // waits, and this line says why.
    plugIn_ = inkLabel(QString(), Look::font(12), Look::secondary, this);
    plugIn_->setObjectName(QStringLiteral("plugInLine"));
    // Hidden until present has looked for the drive, as the line has no text yet.
    plugIn_->hide();

    cancel_ = new SetupButton(false, QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setCancel(true);
    create_ = new SetupButton(true, QStringLiteral("Create"), this);
    create_->setObjectName(QStringLiteral("create"));
    create_->setDefault(true);
    connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.setup().setupCancelTop(); });
    // The click doesn't touch the page itself; when a try fails, the reason is shown by a present
    // whose set-up carries it in its error.
    connect(create_, &QAbstractButton::clicked, this, [this] { model_.setup().setupCreateTop(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(heading_);
    column->addWidget(where);
    column->addWidget(promises);
    column->addWidget(error_);
    column->addWidget(plugIn_);
    column->addLayout(trailingButtons({cancel_, create_}));
    column->addStretch(1);
}

// Safe to repeat with the same set-up. For a drive named T7 and a top folder Projects, the heading
// becomes "Create a “Projects” folder on T7?". A draft without a top folder gives an empty name
// here, not a failure.
void CreateTopStep::present(const AppModel::FolderSetup& f) {
    const QString top = f.draft.topFolder().value_or(QString());
    heading_->setTexts(QStringLiteral("Create a \u201C") + top + QStringLiteral("\u201D folder on ") + f.name + u'?',
                       QStringLiteral("New projects go inside it: ") + f.draft.summary() + u'.');
    // The two name labels are set only when their text differs, so a repeated call leaves them
    // alone.
    if (drive_->text() != f.name) drive_->setText(f.name);
    if (folder_->text() != top) folder_->setText(top);
    error_->setText(f.error);
    // Whether the drive is mounted is asked of the drive list at each call. The one answer drives
    // both the button and the line, so Create is never disabled without the line that explains it.
    const bool plugged = model_.driveList().mountOf(f.drive).has_value();
    create_->setEnabled(plugged);
    plugIn_->setText(WizardTexts::createTopUnplugged(f));
    plugIn_->setVisible(!plugged);
}
