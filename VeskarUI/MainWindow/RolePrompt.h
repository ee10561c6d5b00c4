#pragma once
#include "VeskarModel/AppModel.h"

#include <QDialog>
#include <QWidget>

class KitButton;

// The question a drive seen for the first time asks: what it is for. Each of
// the four answers hands the drive and the role to the model; the prompt
// decides nothing and never closes itself on an answer.
class RolePrompt : public QWidget {
    Q_OBJECT
public:
    RolePrompt(AppModel& model, const AppModel::PendingDrive& pending, bool compact, QWidget* parent = nullptr);
    const AppModel::PendingDrive& pending() const { return pending_; }
    // The answer buttons in the order shown.
    QList<KitButton*> answers() const { return answers_; }

private:
    AppModel& model_;
    AppModel::PendingDrive pending_;
    QList<KitButton*> answers_;
};

// The full form in a window-modal sheet, 400 px wide.
class RolePromptSheet : public QDialog {
    Q_OBJECT
public:
    RolePromptSheet(AppModel& model, const AppModel::PendingDrive& pending, QWidget* parent);
    RolePrompt* prompt() const { return prompt_; }

private:
    RolePrompt* prompt_;
};
