#include "VeskarModel/AppModel.h"

#include <utility>

// The model's fields: getters, and the setters of the fields that code outside
// the model may set (a setter stores, runs the field's observer with the old
// value, then announces).

const DriveList& AppModel::driveList() const {
    onModelThread();
    return driveList_;
}

void AppModel::standInDrives(std::vector<DriveRecord> records) {
    onModelThread();
    driveList_.set(std::move(records));
}

RoleQuestions& AppModel::roleQuestions() {
    onModelThread();
    return roleQuestions_;
}

const RoleQuestions& AppModel::roleQuestions() const {
    onModelThread();
    return roleQuestions_;
}

auto AppModel::selection() const -> const std::optional<QString>& {
    onModelThread();
    return selection_;
}

void AppModel::setSelection(std::optional<QString> value) {
    onModelThread();
    std::optional<QString> previous = std::exchange(selection_, std::move(value));
    navigation_.selected(previous);
    announce(Field::selection);
}

Navigation& AppModel::navigation() {
    onModelThread();
    return navigation_;
}

const Navigation& AppModel::navigation() const {
    onModelThread();
    return navigation_;
}

const CardSummary& AppModel::summary() const {
    onModelThread();
    return summary_;
}

auto AppModel::lastCard() const -> const std::optional<QString>& {
    onModelThread();
    return lastCard_;
}

CopyTargets& AppModel::copyTargets() {
    onModelThread();
    return copyTargets_;
}

const CopyTargets& AppModel::copyTargets() const {
    onModelThread();
    return copyTargets_;
}

std::optional<DriveRecord> AppModel::workingDrive() const { return copyTargets_.workingDrive(); }

std::optional<DriveRecord> AppModel::target(const std::optional<QString>& card) const { return copyTargets_.target(card); }

std::vector<Check1::Target> AppModel::checkTargets(const QString& card) const { return copyTargets_.checkTargets(card); }
