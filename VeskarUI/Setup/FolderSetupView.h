#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarUI/Kit/SetupFrame.h"
#include "VeskarUI/Setup/SetupPage.h"

#include <QPointer>
#include <optional>

class ButtonKeys;


// The folder set-up in its 980 × 740 frame ("Set up <drive>", or "<drive>
// folder setup" for an edit): the step the record is at, made anew when the
// step changes and told of every other change. Return and Escape press the
// step's default and cancel buttons; Return typed in a name field goes on too.
class FolderSetupView : public SetupFrame {
    Q_OBJECT
public:
    static constexpr QSize wizardSize{980, 740};
    FolderSetupView(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f);
    SetupPage* step() const { return step_; }
    ButtonKeys* keys() const { return keys_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Which view shows a record: the questions, the top folder, the done step,
    // or the intro's last page.
    enum class Kind { questions, createTop, done, allSet };
    static Kind kindOf(const AppModel::FolderSetup& f);

    AppModel& model_;
    ButtonKeys* keys_;
    QPointer<SetupPage> step_;
    std::optional<Kind> shown_;
};
