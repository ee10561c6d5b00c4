#pragma once
#include "VeskarUI/Intro/IntroPage.h"

#include <optional>
#include <vector>

class PickRow;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SetupButton;

// The intro's drive page: the volumes plugged in now (cards dimmed, three or
// more of them as one row), the folder-on-this-computer option, and Back with
// one forward button that follows the pick: "Use " and the drive's name,
// "Use this computer", or "Not now".
class DriveStep : public IntroPage {
    Q_OBJECT
public:
    explicit DriveStep(AppModel& model, QWidget* parent = nullptr);
    void refresh(AppModel::Field field) override;
    // The forward button, whichever shows: it keeps the keyboard as it changes.
    QWidget* firstFocus() const override;

    // The forward button as the model stands, the first that holds.
    enum class Forward { computer, drive, notNow };
    static Forward forwardFor(bool computerPicked, const std::optional<AppModel::IntroDrive>& chosen);
    // The drive the forward button would use: the picked one, when it is offered and no card.
    static std::optional<AppModel::IntroDrive> chosen(const std::vector<AppModel::IntroDrive>& offered,
                                                      const std::optional<QString>& pick, bool computerPicked);

    // The drive rows shown (cards too, when fewer than three), by drive id.
    const std::vector<std::pair<QString, PickRow*>>& rows() const { return rows_; }
    PickRow* computerRow() const { return computer_; }
    // The line under the computer option, with the free space once it was read.
    QLabel* computerDetail() const { return computerDetail_; }
    QWidget* waitingRow() const { return waiting_; }
    QWidget* cardsRow() const { return cards_; }
    QScrollArea* list() const { return scroll_; }
    SetupButton* back() const { return back_; }
    // The forward button showing now.
    SetupButton* forward() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the keyboard is in the list, so a list built again keeps it on the same row.
    struct ListFocus {
        bool inList = false;
        bool computer = false;
        std::optional<QString> drive;
    };
    ListFocus listFocus() const;
    void restoreFocus(const ListFocus& focus);
    void rebuildList();
    void showPicks();
    void showComputerSpace();
    void fitList(bool fresh);

    AppModel& model_;
    std::vector<AppModel::IntroDrive> offered_;
    std::vector<std::pair<QString, PickRow*>> rows_;
    QScrollArea* scroll_;
    QVBoxLayout* listColumn_;
    QWidget* waiting_ = nullptr;
    QWidget* cards_ = nullptr;
    PickRow* computer_ = nullptr;
    QLabel* computerDetail_ = nullptr;
    int fittedWidth_ = -1;  // the list's width when it was last fitted (-1: not shown then)
    SetupButton *back_, *use_, *notNow_;
};
