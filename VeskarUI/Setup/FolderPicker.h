#pragma once
#include "VeskarModel/AppModel.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QHBoxLayout;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class PickerRow;

// The folders of the working drive, one level at a time: a path bar of links
// back up, the folders of the level in a short list, and a footer that says
// where projects will go (with the year switch when the picked path holds a
// year folder). Everything comes from the set-up record; every click is one
// call of the model, which lists folders off its thread. The list takes the
// keys: arrows move the ring, Space picks, Return opens, Ctrl+Up goes up.
class FolderPicker : public QWidget {
    Q_OBJECT
public:
    FolderPicker(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f, bool plugged);

    QWidget* list() const { return list_; }
    const std::vector<PickerRow*>& rows() const { return rows_; }
    // The row the keyboard is on, or -1.
    int ringed() const { return ring_; }
    QCheckBox* yearToggle() const { return year_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void presentPath(const AppModel::FolderSetup& f);
    void presentList(const AppModel::FolderSetup& f, bool plugged);
    void presentFooter(const AppModel::FolderSetup& f);
    void setRing(int index);
    bool key(int key, Qt::KeyboardModifiers mods);
    void up();
    void pickRow(PickerRow* row, bool open);

    AppModel& model_;
    QWidget* pathBar_;
    QHBoxLayout* pathRow_;
    QToolButton* back_;
    QScrollArea* scroll_;
    QWidget* list_;
    QVBoxLayout* listColumn_;
    QWidget* footerBar_;
    QLabel *footerLead_, *footerBold_;
    QCheckBox* year_;

    std::vector<PickerRow*> rows_;
    std::vector<QWidget*> listed_;  // everything in the list, rows and their dividers or the message
    std::vector<QWidget*> crumbs_;
    int ring_ = -1;
    // What the shown parts were built from.
    QStringList browse_, crumbsFor_;
    QString name_;
    std::optional<std::vector<SetupFolders::Entry>> folders_;
    int listKind_ = -1;  // the WizardTexts::PickerList shown, -1 before the first
    bool built_ = false;
};
