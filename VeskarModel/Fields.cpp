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

auto ModelCore::selection() const -> const std::optional<QString>& {
    onModelThread();
    return selection_;
}

void ModelCore::setSelection(std::optional<QString> value) {
    onModelThread();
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

auto ModelCore::copyClashes() const -> const std::optional<CopyAsk>& {
    onModelThread();
    return copyClashes_;
}

void ModelCore::setCopyClashes(std::optional<ModelCore::CopyAsk> value) {
    onModelThread();
    publish(copyClashes_, std::move(value), Field::copyClashes);
}

auto ModelCore::copyResult() const -> const std::optional<CopyResult>& {
    onModelThread();
    return copyResult_;
}

void ModelCore::setCopyResult(std::optional<ModelCore::CopyResult> value) {
    onModelThread();
    // One result shows at a time; later ones wait behind it, so none goes unread.
    if (value && copyResult_ && !(*value == *copyResult_)) {
        if (std::find(laterCopyResults_.begin(), laterCopyResults_.end(), *value) == laterCopyResults_.end())
            laterCopyResults_.push_back(std::move(*value));
        return;
    }
    if (!value && !laterCopyResults_.empty()) {
        value = std::move(laterCopyResults_.front());
        laterCopyResults_.erase(laterCopyResults_.begin());
    }
    publish(copyResult_, std::move(value), Field::copyResult);
}

auto ModelCore::ignoreCandidate() const -> const std::optional<IgnoreCandidate>& {
    onModelThread();
    return ignoreCandidate_;
}

void ModelCore::setIgnoreCandidate(std::optional<ModelCore::IgnoreCandidate> value) {
    onModelThread();
    publish(ignoreCandidate_, std::move(value), Field::ignoreCandidate);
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

auto ModelCore::sortHome() const -> const std::optional<QString>& {
    onModelThread();
    return sortHome_;
}

void ModelCore::setSortHome(std::optional<QString> value) {
    onModelThread();
    sortHome_ = std::move(value);
}

auto ModelCore::sortPromptSeconds() const -> double {
    onModelThread();
    return sortPromptSeconds_;
}

void ModelCore::setSortPromptSeconds(double value) {
    onModelThread();
    sortPromptSeconds_ = std::move(value);
}

auto ModelCore::showBackupSetup() const -> bool {
    onModelThread();
    return showBackupSetup_;
}

void ModelCore::setShowBackupSetup(bool value) {
    onModelThread();
    publish(showBackupSetup_, std::move(value), Field::showBackupSetup);
}

auto ModelCore::showSettingsHelp() const -> bool {
    onModelThread();
    return showSettingsHelp_;
}

void ModelCore::setShowSettingsHelp(bool value) {
    onModelThread();
    publish(showSettingsHelp_, std::move(value), Field::showSettingsHelp);
}
