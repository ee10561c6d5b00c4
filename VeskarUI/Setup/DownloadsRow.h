#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarUI/Kit/BuilderRow.h"

class CapsuleMenu;
class IconButton;
class NameField;

// The row of the folder sorted downloads go into, under the inside folders:
// its name, a menu that turns it into an ordinary folder, and Remove. A name
// field emptied while typing writes nothing and, once left, shows the stored
// name again.
class DownloadsRow : public BuilderRow {
    Q_OBJECT
public:
    DownloadsRow(AppModel& model, const FolderTemplate& t, QWidget* parent = nullptr);
    void update(const FolderTemplate& t);
    QList<QWidget*> focusChain() const;

    NameField* nameField() const { return name_; }
    CapsuleMenu* holdsMenu() const { return menu_; }
    IconButton* removeButton() const { return remove_; }

private:
    static QString shownName(const FolderTemplate& t);

    AppModel& model_;
    NameField* name_;
    CapsuleMenu* menu_;
    IconButton *add_, *up_, *down_, *remove_;
};
