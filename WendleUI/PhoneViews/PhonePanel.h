#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class QTimer;

namespace wendle {

class MiddleCutField;
class PlanningLabel;
class QRCode;
class SendingLine;
class SharingNote;
class SymbolLine;

// The shot list's phone panel, one column 420 wide: the switch of the board's
// phone link, the note on the share service, while a switch-off waits the
// line that says so, and once the link is on its QR code beside its address
// with "Copy link", who should get it, and the line that tells whether the
// phones have the current shot list, with the send's progress, "Try again"
// and the last problem while it never went online. Everything it shows it
// reads from the model; every action is the phones' feature's. Each time it
// is shown it starts the first send of a link that is on and pulls the
// phones' ticks once.
class PhonePanel final : public QWidget {
    Q_OBJECT
public:
    struct Reach {
        std::function<CardHeights()> heights;  // the board screen's measured card heights
        std::function<void()> openSettings;    // the planning settings, for the note's link
    };
    static constexpr int kCopiedMs = 2000;

    PhonePanel(WendleModel& model, const QUuid& board, Reach reach, QWidget* parent = nullptr);

    QCheckBox* linkSwitch() const { return switch_; }
    PlanningLabel* switchLine() const { return switchLine_; }
    SharingNote* note() const { return note_; }
    SymbolLine* switchingOff() const { return switchingOff_; }
    QWidget* onPart() const { return onPart_; }
    QRCode* code() const { return code_; }
    MiddleCutField* address() const { return address_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* tryAgainButton() const { return tryAgain_; }
    PlanningLabel* status() const { return status_; }
    SendingLine* sendingLine() const { return sending_; }
    PlanningLabel* problem() const { return problem_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void switched(bool on);
    void copy();
    CardHeights heights() const;

    WendleModel& model_;
    QUuid board_;
    Reach reach_;
    QCheckBox* switch_;
    PlanningLabel* switchLine_;
    SharingNote* note_;
    SymbolLine* switchingOff_;
    QWidget* onPart_;
    QRCode* code_;
    MiddleCutField* address_;
    QPushButton* copy_;
    QTimer* copiedFor_;
    QPushButton* tryAgain_;
    PlanningLabel* status_;
    SendingLine* sending_;
    PlanningLabel* problem_;
};

}  // namespace wendle
