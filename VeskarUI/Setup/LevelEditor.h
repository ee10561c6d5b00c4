#pragma once
#include "Common/Date.h"
#include "VeskarModel/AppModel.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class AddButton;
class BuilderRow;
class NameField;
class QLabel;
class QVBoxLayout;

// The custom grouping as a small folder tree: the picked place on top, one
// row per level (move up, move down, remove; a fixed folder's name edited in
// place), the project at the bottom, and buttons that add a client level, a
// year level or a named folder. Every edit hands the whole new list to the
// model as a custom grouping. Rows are rebuilt only when the kinds of levels
// change, so a name being typed keeps its field.
class LevelEditor : public QWidget {
    Q_OBJECT
public:
    explicit LevelEditor(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f, const QString& placeName, Date today);

    const std::vector<BuilderRow*>& rows() const { return rows_; }
    AddButton* addClient() const { return addClient_; }
    AddButton* addYear() const { return addYear_; }
    AddButton* addNamed() const { return addNamed_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    using Levels = std::vector<FolderTemplate::Level>;
    void rebuild(const AppModel::FolderSetup& f, Date today);
    BuilderRow* levelRow(const FolderTemplate::Level& level, size_t at, size_t count, const QString& label, int year);
    // The model's current levels, edited and handed back as a custom grouping.
    void edit(const std::function<void(Levels&)>& change);
    // A row's action was pressed: once the edit shows, the keyboard goes to
    // that action of the row at `row` (the moved level's, or the one now in
    // the removed level's place), or the nearest control that can take it.
    void keyboardTo(size_t row, const QString& action);
    void placeKeyboard();

    AppModel& model_;
    QVBoxLayout* column_;
    QLabel* place_;
    QWidget* projectRow_ = nullptr;
    QLabel* none_;
    AddButton *addClient_, *addYear_, *addNamed_;
    std::vector<BuilderRow*> rows_;
    std::vector<NameField*> names_;  // per row, the name field of a fixed level
    QString shape_;                  // the kinds and the client word the rows were built for
    QString projectKey_;
    std::optional<std::pair<size_t, QString>> keyboardAfter_;  // set by keyboardTo until the edit shows
};
