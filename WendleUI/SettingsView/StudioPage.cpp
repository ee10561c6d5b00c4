/*
 * Sends edits one way and brings their display back another. Each control writes straight to the
 * model's studio, and a change of the settings field runs apply(), which sets the controls from
 * what the model holds. The round trip must not feed itself, so the name field listens only to
 * typing and compares before it is set, and the check box is silenced while it is refreshed.
 */
#include "WendleUI/SettingsView/StudioPage.h"

#include "WendleModel/Studio/StudioChanges.h"
#include "WendleUI/SettingsView/LogoTile.h"
#include "WendleUI/SettingsView/PageHeader.h"
#include "WendleUI/SettingsView/SettingsForm.h"
#include "WendleUI/SettingsView/SettingsWords.h"
#include "WendleUI/SettingsView/SharedPagePreview.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

StudioPage::StudioPage(WendleModel& model, std::function<void()> back, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("settingsStudio"));
    // The file dialog returns an empty string when it is cancelled, and the choose button takes
    // that as no change. A chooser given through setLogoChooser() has to keep to the same rule.
    chooser_ = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, SettingsWords::chooseLogoMessage(), QString(), SettingsWords::logoKinds());
    };
    auto* column = SettingsForm::column(this);
    header_ = new PageHeader(SettingsWords::studio(), SettingsWords::whatClientsSee(), std::move(back), this);
    column->addWidget(header_);
    column->addWidget(new SharedPagePreview(model_, this));

    auto* nameRow = new QWidget;
    auto* nameLine = new QHBoxLayout(nameRow);
    nameLine->setContentsMargins(0, 2, 0, 2);
    nameLine->addWidget(new PlanningLabel(SettingsWords::studioName(), planningFont(13), Planning::ink(), nameRow));
    name_ = new QLineEdit(nameRow);
    name_->setAccessibleName(SettingsWords::studioName());
    nameLine->addWidget(name_, 1);
    // textEdited comes from the user's typing and not from setText(), so apply() can fill the
    // field without writing the name back. The inner lambda holds the text by reference, which is
    // valid only while this handler runs.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.studio().updateSettings([&](StudioSettings& s) { s.studioName = text; });
    });

    auto* logoRow = new QWidget;
    logoRow->setToolTip(SettingsWords::logoHelp());
    auto* logoLine = new QHBoxLayout(logoRow);
    logoLine->setContentsMargins(0, 2, 0, 2);
    logoLine->setSpacing(10);
    logoLine->addWidget(new PlanningLabel(SettingsWords::logo(), planningFont(13), Planning::ink(), logoRow));
    logoLine->addSpacing(8);
    logoLine->addStretch(1);
    tile_ = new LogoTile(model_, logoRow);
    logoLine->addWidget(tile_);
    choose_ = new QPushButton(logoRow);
    remove_ = new QPushButton(SettingsWords::removeLogo(), logoRow);
    logoLine->addWidget(choose_);
    logoLine->addWidget(remove_);
    for (QPushButton* button : {choose_, remove_}) ReturnPress::on(button);
    connect(choose_, &QPushButton::clicked, this, [this] {
        // The chooser is tested first because setLogoChooser() accepts an empty function, and
        // calling one would throw.
        const QString file = chooser_ ? chooser_(window()) : QString();
        if (!file.isEmpty()) model_.studio().setLogo(file);
    });
    connect(remove_, &QPushButton::clicked, this, [this] { model_.studio().removeLogo(); });

    showName_ = new QCheckBox(SettingsWords::showNameBesideLogo());
    showName_->setToolTip(SettingsWords::showNameBesideLogoTip());
    // toggled also fires when setChecked() changes the state in code, which is why apply() blocks
    // this box's signals.
    connect(showName_, &QCheckBox::toggled, this, [this](bool on) {
        model_.studio().updateSettings([on](StudioSettings& s) { s.showStudioName = on; });
    });
    column->addWidget(SettingsForm::section(QString(), {nameRow, logoRow, showName_}, SettingsWords::studioNote(), this));
    column->addStretch(1);

    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::settings) apply();
    });
    // Has to follow the creation of the controls, since apply() uses them through plain pointers.
    // It also gives the choose button its first text.
    apply();
}

void StudioPage::setLogoChooser(SettingsView::LogoChooser choose) { chooser_ = std::move(choose); }

void StudioPage::apply() {
    const StudioSettings& s = model_.settings();
    // setText() moves the caret to the end. Someone adding a letter in the middle of the name
    // would lose their place if the same text were set again after each key.
    if (name_->text() != s.studioName) name_->setText(s.studioName);
    const bool logo = s.logo.has_value();
    choose_->setText(logo ? SettingsWords::changeLogo() : SettingsWords::chooseLogo());
    // Without a logo there is nothing to remove and nothing for the name to stand beside, so both
    // controls go; the stored choice is still loaded into the hidden box.
    remove_->setVisible(logo);
    showName_->setVisible(logo);
    const QSignalBlocker quiet(showName_);
    showName_->setChecked(s.showStudioName);
    update();
}

}  // namespace wendle
