/*
 * Hands out the model's parts by reference once onModelThread() has run, so callers see the live
 * object and not a copy. The three questions at the end go straight to copyTargets_ and return
 * their answers by value.
 */
#include "VeskarModel/ModelCore.h"

#include <utility>

// The model's fields: getters, and the setters of the fields that code outside
// the model may set (a setter stores, runs the field's observer with the old
// value, then announces).

const DriveList& ModelCore::driveList() const {
    onModelThread();
    return driveList_;
}

void ModelCore::standInDrives(std::vector<DriveRecord> records) {
    onModelThread();
    driveList_.set(std::move(records));
}

RoleQuestions& ModelCore::roleQuestions() {
    onModelThread();
    return roleQuestions_;
}

const RoleQuestions& ModelCore::roleQuestions() const {
    onModelThread();
    return roleQuestions_;
}

// The reference follows the field: after the next setSelection it shows the new value, so copy it
// to keep the old one.
auto ModelCore::selection() const -> const std::optional<QString>& {
    onModelThread();
    return selection_;
}

void ModelCore::setSelection(std::optional<QString> value) {
    onModelThread();
    // The new value is in place before navigation_ hears of the change. Going from "A" to "B",
    // selected() is given "A" while selection_ already holds "B". Equal values are not filtered
    // out: setting "B" again still calls selected() and announces.
    std::optional<QString> previous = std::exchange(selection_, std::move(value));
    navigation_.selected(previous);
    announce(Field::selection);
}

Navigation& ModelCore::navigation() {
    onModelThread();
    return navigation_;
}

const Navigation& ModelCore::navigation() const {
    onModelThread();
    return navigation_;
}

const CardSummary& ModelCore::summary() const {
    onModelThread();
    return summary_;
}

auto ModelCore::lastCard() const -> const std::optional<QString>& {
    onModelThread();
    return lastCard_;
}

CopyTargets& ModelCore::copyTargets() {
    onModelThread();
    return copyTargets_;
}

const CopyTargets& ModelCore::copyTargets() const {
    onModelThread();
    return copyTargets_;
}

std::optional<DriveRecord> ModelCore::workingDrive() const { return copyTargets_.workingDrive(); }

std::optional<DriveRecord> ModelCore::target(const std::optional<QString>& card) const { return copyTargets_.target(card); }

std::vector<Check1::Target> ModelCore::checkTargets(const QString& card) const { return copyTargets_.checkTargets(card); }
