#pragma once
#include "VeskarUI/MenuBar/PopoverPresenter.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class PopoverCard;
class PopoverDrives;
class PopoverMessage;
class QAbstractButton;
class QFrame;
class QVBoxLayout;

// The content of the tray popover: the message row, then either an open form
// or the main column (the role question, the card block or "No card plugged
// in.", the other drives) and the footer. It reads only the model and calls
// its actions; after each burst of changes it brings each part up to date,
// touching only what differs. Return presses the shown block's default button,
// or an open form's main button; Escape presses the form's Cancel.
class MenuPopoverView : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 340;

    // `close` closes the popover.
    MenuPopoverView(AppModel& model, std::function<void()> close, QWidget* parent = nullptr);

    // Brings the view up to date now.
    void refresh();
    const PopoverPresenter::Layout& shownLayout() const { return layout_; }
    PopoverCard* card() const { return card_; }
    // The button Return presses now, if any.
    QAbstractButton* defaultButton() const;
    // Return and Escape as the part shown answers them: an open form as its
    // sheet does (Return its main button, Escape its Cancel), the column by
    // the button the user moved the focus to or the card's default action.
    // False: the key is left to the window.
    bool answerKey(QKeyEvent* event);

signals:
    // The view's size may have changed.
    void resized();
    // A form took the column's place: it needs the keyboard.
    void formOpened();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showMessage();
    void showForm();
    void showColumn();
    // Puts the controls in Tab's order from top to bottom.
    void orderTabs();

    AppModel& model_;
    std::function<void()> close_;
    PopoverPresenter::Layout layout_;
    bool built_ = false;
    QVBoxLayout* messageSlot_;
    QVBoxLayout* formSlot_;
    QWidget* column_;
    // The frame the column scrolls in when it is taller than the screen (it owns the column).
    QWidget* columnScroll_;
    QVBoxLayout* roleSlot_;
    QString roleShown_;
    QFrame* roleDivider_;
    PopoverCard* card_;
    QWidget* noCard_;
    QFrame* drivesDivider_;
    PopoverDrives* drives_;
    // "Open Veskar" and "Close".
    QList<QWidget*> footStops_;
    QPointer<QWidget> form_;
    // The frame the form scrolls in (it owns the form).
    QPointer<QWidget> formScroll_;
};
