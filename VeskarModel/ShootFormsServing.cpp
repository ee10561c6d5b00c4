#include "VeskarModel/AppModel.h"

#include "VeskarCore/Checks/FilingDay.h"

// What the shoot forms and the sheets' facts (Shoots/) reach of the model: the
// popover a form may show in, the sort that follows a project made and the
// day a card files its media under; the forms' changes announced as the
// model's fields, and the forms a card's work opens and closes handed to them.

bool AppModel::formInPopover(const PopoverForm& form) {
    if (!popover_.shown() && !popover_.form()) return false;
    popover_.setForm(form);
    return true;
}

void AppModel::closePopoverForm(std::optional<PopoverForm::Kind> only) {
    if (only && (!popover_.form() || popover_.form()->kind != *only)) return;
    popover_.setForm(std::nullopt);
}

void AppModel::followShoot(const QString& shoot, const QString& drive) { sorting_->followShoot(shoot, drive); }

std::optional<QString> AppModel::cardFilingDay(const QString& card, const CardMedia& media,
                                               const AddToShoot::Shoot& shoot, const AddToShoot::Days& days) const {
    if (const CardSession* session = cards_.session(card)) return session->filingDay(media, shoot, days);
    // Nothing is known of the card beyond its media.
    FilingDay::Facts known;
    known.mediaDay = media.day;
    known.days = days;
    return FilingDay::day(known);
}

void AppModel::shootFormsChanged(ShootForms::Part part) {
    switch (part) {
    case ShootForms::Part::newShootFor: announce(Field::newShootFor); return;
    case ShootForms::Part::addToShootFor: announce(Field::addToShootFor); return;
    case ShootForms::Part::addFolders: announce(Field::addFolders); return;
    case ShootForms::Part::preferredShoot: announce(Field::preferredShoot); return;
    }
}

std::optional<FolderTemplate> AppModel::driveLayout(const QString& drive) const { return sheetFacts_.driveLayout(drive); }

void AppModel::openNewShootForm(const QString& card) { shootForms_.openNewShootForm(card); }

void AppModel::withdrawAddFolders(const QString& card) { shootForms_.withdrawAddFolders(card); }

void AppModel::setAddFolders(std::optional<AddFolders> value) { shootForms_.setAddFolders(std::move(value)); }

void AppModel::showAddTo(const QString& card, const AddToShoot::Shoot& shoot) { shootForms_.showAddTo(card, shoot); }

void AppModel::closeShootForms() { shootForms_.closeShootForms(); }

auto AppModel::createShoot(const NewShoot::Request& request, const NewShoot::Plan& plan,
                           const std::optional<QString>& card, const std::optional<CardMedia>& media) -> Task {
    return shootForms_.createShoot(request, plan, card, media);
}
