#pragma once
#include "VeskarUI/Intro/IntroPage.h"

class LinkButton;
class NameField;
class PickRow;
class QLabel;
class QProgressBar;
class SetupButton;
class SetupError;

// The page that names and places a folder on this computer for footage: the
// name field with the line under it, Pictures or Desktop, the space on the
// disk, choosing an existing folder instead, and "Create folder". Inside the
// intro it has the step dots and "Back"; in the set-up window "Cancel", which
// Escape presses.
class ComputerFolderStep : public IntroPage {
    Q_OBJECT
public:
    ComputerFolderStep(AppModel& model, bool fromIntro, QWidget* parent = nullptr);
    void refresh(AppModel::Field field) override;
    QWidget* firstFocus() const override;

    NameField* nameField() const { return name_; }
    QLabel* underLine() const { return under_; }
    PickRow* placeCard(ComputerFolders::Place place) const;
    LinkButton* chooseIt() const { return choose_; }
    SetupError* errorLine() const { return error_; }
    SetupButton* leave() const { return leave_; }
    SetupButton* create() const { return create_; }
    QLabel* spaceLine() const { return space_; }
    QProgressBar* spaceBar() const { return bar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showName();
    void showPlace();
    void showSpace();
    void tryCreate();

    AppModel& model_;
    NameField* name_;
    QLabel* under_;
    PickRow *pictures_, *desktop_;
    QLabel* space_;
    QProgressBar* bar_;
    LinkButton* choose_;
    SetupError* error_;
    SetupButton *leave_ = nullptr, *create_ = nullptr;
};
