#pragma once
#include "VeskarUI/MenuBar/PopoverPresenter.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// The tray popover's action area for one card: the one block the presenter
// chooses, built again only when the block or its texts change; a running
// copy's or reading's ticks touch just its line and bar.
class PopoverActions : public QWidget {
    Q_OBJECT
public:
    // `close` closes the popover; actions that hand over to another window call it first.
    PopoverActions(AppModel& model, std::function<void()> close, QWidget* parent = nullptr);

    // Brings the area up to date for the card and its check.
    void present(const DriveRecord& card, const Check1Result& result);
    PopoverPresenter::Block block() const { return block_; }
    // The button Return presses; none when the block has no default.
    QAbstractButton* defaultButton() const { return default_; }

private:
    // What the block shows, beyond its kind: equal signatures keep the widgets.
    QString signature(const DriveRecord& card, const Check1Result& result) const;
    void build(const DriveRecord& card, const Check1Result& result);
    void ticks(const DriveRecord& card);

    // The blocks (PopoverBlocks.cpp).
    void waitingProject(const DriveRecord& card, const Check1Result& result);
    void newProjectRow(const DriveRecord& card);
    void plugIn(const DriveRecord& card, const Check1Result& result);
    void copyProgress(const DriveRecord& card);
    void readingProgress(const DriveRecord& card);
    void copyResult(const DriveRecord& card);
    void clashes(const DriveRecord& card);
    void safe(const DriveRecord& card, bool onlyOnComputer);
    void missingFolders(const DriveRecord& card, const Check1Result& result);
    void copy(const DriveRecord& card);
    void leftoverRow(const DriveRecord& card);
    void openBothRow(const DriveRecord& card);
    void target(const DriveRecord& card);

    // A button of the block; `isDefault`: Return presses it.
    QAbstractButton* button(bool primary, const QString& title, const QString& name, std::function<void()> act,
                            bool isDefault = false);
    QAbstractButton* newProjectButton(const QString& card, bool primary);
    QAbstractButton* addToButton(const QString& card, const QString& project, bool primary);
    QAbstractButton* chooseFolderButton(const DriveRecord& card);
    // The menu of other folders and "Add to" the first project of the card's day; false without one.
    bool sameDayChoice(const DriveRecord& card, QHBoxLayout* row, bool primary);
    // A row pushed to the trailing edge.
    QHBoxLayout* trailingRow();

    AppModel& model_;
    std::function<void()> close_;
    QVBoxLayout* column_;
    PopoverPresenter::Block block_ = PopoverPresenter::Block::nothing;
    QString shown_;
    bool built_ = false;
    QPointer<QAbstractButton> default_;
    QPointer<QLabel> line_, left_;
    QPointer<QProgressBar> bar_;
};
