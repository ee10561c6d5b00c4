#include "VeskarModel/ModelCore.h"

#include "VeskarCore/Checks/FilingDay.h"

// What the shoot forms and the sheets' facts (Shoots/) reach of the model: the
// popover a form may show in, the sort that follows a project made and the
// day a card files its media under; the forms' changes announced as the
// model's fields.

bool ModelCore::formInPopover(const PopoverForm& form) {
    if (!popover_.shown() && !popover_.form()) return false;
    popover_.setForm(form);
    return true;
}

void ModelCore::closePopoverForm(std::optional<PopoverForm::Kind> only) {
    if (only && (!popover_.form() || popover_.form()->kind != *only)) return;
    popover_.setForm(std::nullopt);
}

void ModelCore::followShoot(const QString& shoot, const QString& drive) { sorting_->followShoot(shoot, drive); }

std::optional<QString> ModelCore::cardFilingDay(const QString& card, const CardMedia& media,
                                               const AddToShoot::Shoot& shoot, const AddToShoot::Days& days) const {
    if (const CardSession* session = cards_.session(card)) return session->filingDay(media, shoot, days);
    // Nothing is known of the card beyond its media.
    FilingDay::Facts known;
    known.mediaDay = media.day;
    known.days = days;
    return FilingDay::day(known);
}

void ModelCore::shootFormsChanged(ShootForms::Part part) {
    switch (part) {
    case ShootForms::Part::newShootFor: announce(Field::newShootFor); return;
    case ShootForms::Part::addToShootFor: announce(Field::addToShootFor); return;
    case ShootForms::Part::addFolders: announce(Field::addFolders); return;
    case ShootForms::Part::preferredShoot: announce(Field::preferredShoot); return;
    }
}

std::optional<FolderTemplate> ModelCore::driveLayout(const QString& drive) const { return sheetFacts_.driveLayout(drive); }
