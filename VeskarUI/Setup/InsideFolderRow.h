#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarModel/InsideEdits.h"
#include "VeskarUI/Kit/BuilderRow.h"

class CapsuleMenu;
class IconButton;
class NameField;
class QCheckBox;

// One inside folder of the inside page, at its index path: its name, what it
// holds, its camera folders and its actions. Each control runs one edit on
// the model's draft. A row whose shape stays (same path, role, menu and
// moves) takes a new name or camera word in place, so typing keeps its focus.
class InsideFolderRow : public BuilderRow {
    Q_OBJECT
public:
    struct Shape {
        InsideEdits::Path path;
        FolderTemplate::Folder::Role role;
        std::optional<std::vector<InsideEdits::Holds>> menu;
        bool up, down;
        bool operator==(const Shape&) const = default;
    };
    static Shape shapeOf(const FolderTemplate& t, const InsideEdits::Row& row);

    InsideFolderRow(AppModel& model, const FolderTemplate& t, const InsideEdits::Row& row, QWidget* parent = nullptr);
    const Shape& shape() const { return shape_; }
    // The folder's new name and camera word (same shape).
    void update(const FolderTemplate::Folder& folder);
    // The controls in reading order, for Tab.
    QList<QWidget*> focusChain() const;

    NameField* nameField() const { return name_; }
    CapsuleMenu* holdsMenu() const { return menu_; }
    QCheckBox* cameraSwitch() const { return cameras_; }
    NameField* cameraWord() const { return word_; }
    IconButton* addInsideButton() const { return add_; }
    IconButton* upButton() const { return up_; }
    IconButton* downButton() const { return down_; }
    IconButton* removeButton() const { return remove_; }

private:
    void buildCameraLine(const FolderTemplate::Folder& folder);

    AppModel& model_;
    Shape shape_;
    NameField* name_;
    CapsuleMenu* menu_ = nullptr;
    QCheckBox* cameras_ = nullptr;
    NameField* word_ = nullptr;
    IconButton *add_, *up_, *down_, *remove_;
};
