#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarUI/MainWindow/RolePrompt.h"

#include <QDialog>
#include <QPointer>
#include <vector>

class KitButton;
class KitSwitch;
class QVBoxLayout;

// The sheet that shows backup drives being got to know: how it goes (a quick
// index, then fingerprinting), every known backup drive with where it stands,
// the switch that checks projects against backup drives, and one button that
// closes it. It starts nothing: the model reads and fingerprints backup drives
// on its own, and the sheet follows what the model publishes. A drive plugged
// in while it shows gets its role question on top of it.
class BackupSetupSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 440;

    // One drive's row, worked out from the model.
    struct Row {
        QString drive;
        QString name;
        QString status;
        bool ready = false;
        bool spinning = false;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> rows(AppModel& model);
    static QString buttonTitle(AppModel& model);

    BackupSetupSheet(AppModel& model, QWidget* parent);
    KitButton* button() const { return button_; }
    KitSwitch* checksSwitch() const { return switch_; }
    // The role question shown over the sheet, or nothing.
    RolePromptSheet* rolePrompt() const { return prompt_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void fillBox(const std::vector<Row>& rows);
    void followRolePrompt();
    void closePrompt();

    AppModel& model_;
    QWidget* box_;
    QVBoxLayout* boxColumn_;
    KitSwitch* switch_;
    KitButton* button_;
    std::vector<Row> shownRows_;
    bool boxFilled_ = false;
    QPointer<RolePromptSheet> prompt_;
    QString promptKey_;
    bool closingPrompt_ = false;
};
