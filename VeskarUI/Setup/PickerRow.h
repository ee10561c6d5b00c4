#pragma once
#include "VeskarCore/Folders/SetupFolders.h"

#include <QWidget>

class QLabel;
class QToolButton;

// One folder of the folder picker's list: the folder symbol, the name, how
// many folders it holds, and the look-inside chevron for a usable folder with
// folders inside. The picked row is filled with the system blue; the row the
// keyboard is on gets a ring while the list has the focus. A click picks, a
// double click picks and opens; a reserved folder does neither.
class PickerRow : public QWidget {
    Q_OBJECT
public:
    PickerRow(const SetupFolders::Entry& entry, QWidget* parent = nullptr);
    const SetupFolders::Entry& entry() const { return entry_; }
    // Whether the row can be opened: it holds folders and is not reserved.
    bool opens() const { return entry_.subfolders > 0 && !entry_.reserved; }
    void setPicked(bool picked);
    bool picked() const { return picked_; }
    void setRinged(bool ringed);
    QToolButton* chevron() const { return chevron_; }

signals:
    void pick();
    void pickAndOpen();
    void open();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void colour();

    SetupFolders::Entry entry_;
    bool picked_ = false;
    bool ringed_ = false;
    QLabel *icon_ = nullptr, *name_ = nullptr, *count_ = nullptr;
    QToolButton* chevron_ = nullptr;
};
