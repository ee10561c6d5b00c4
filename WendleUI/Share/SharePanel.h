#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTimer;

namespace wendle {

class PlanningLabel;
class SendingLine;
class SharingNote;
class SymbolLine;

// The client share panel of a board, one column: the switch of its client
// link, the note on the share service, while a switch-off waits the line
// that says so, and once the link is on its address with "Copy link", what
// clients may do, a new link, and the line that tells whether the page
// online is current, with the send's progress. Everything it shows it reads
// from the model; every action is the sharing's.
class SharePanel final : public QWidget {
    Q_OBJECT
public:
    struct Reach {
        std::function<CardHeights()> heights;  // the board screen's measured card heights
        std::function<void()> openSettings;    // the planning settings, for the note's link
    };
    SharePanel(WendleModel& model, const QUuid& board, Reach reach, QWidget* parent = nullptr);

    QCheckBox* linkSwitch() const { return switch_; }
    PlanningLabel* switchLine() const { return switchLine_; }
    SharingNote* note() const { return note_; }
    SymbolLine* switchingOff() const { return switchingOff_; }
    QLineEdit* address() const { return address_; }
    QPushButton* copyButton() const { return copy_; }
    // Ask to approve, allow comments, allow PDF download, require a password.
    const std::vector<QCheckBox*>& options() const { return options_; }
    QLineEdit* password() const { return password_; }
    QPushButton* showPassword() const { return showPassword_; }
    QPushButton* newLinkButton() const { return newLink_; }
    QPushButton* tryAgainButton() const { return tryAgain_; }
    PlanningLabel* status() const { return status_; }
    SendingLine* sendingLine() const { return sending_; }
    PlanningLabel* problem() const { return problem_; }
    // The question before a new link, while it shows.
    QMessageBox* newLinkQuestion() const { return question_; }

private:
    void follow();
    void switched(bool on);
    void copy();
    void optionTicked(std::size_t which, bool on);
    void passwordDone();
    void askNewLink();
    std::optional<ShareState> state() const;
    bool online() const;

    WendleModel& model_;
    QUuid board_;
    Reach reach_;
    QCheckBox* switch_;
    PlanningLabel* switchLine_;
    SharingNote* note_;
    SymbolLine* switchingOff_;
    QWidget* onPart_;
    QLineEdit* address_;
    QPushButton* copy_;
    QTimer* copiedFor_;
    std::vector<QCheckBox*> options_;
    QWidget* passwordRow_;
    QLineEdit* password_;
    QPushButton* showPassword_;
    QPushButton* newLink_;
    QPushButton* tryAgain_;
    PlanningLabel* status_;
    SendingLine* sending_;
    PlanningLabel* problem_;
    QMessageBox* question_ = nullptr;
    // "Require a password" ticked before a password was typed.
    bool wantsPassword_ = false;
};

}  // namespace wendle
