#pragma once
#include "VeskarCore/Shoots/NewShootClients.h"
#include "VeskarUI/ShootSheets/SuggestField.h"

#include <functional>

class QLabel;

// The project name of a new project: suggests the client's existing projects
// of the year (focusing the field lists them all) and a "New project: " row.
// Picking an existing project is handed to the caller; the text stays.
class ProjectField : public SuggestField {
    Q_OBJECT
public:
    struct Option {
        enum class Kind { project, new_ };
        Kind kind = Kind::project;
        NewShoot::ProjectEntry entry;  // project
        QString text;                  // new_: the trimmed typed name
        bool operator==(const Option&) const = default;
    };
    static constexpr size_t limit = 6;

    ProjectField(std::function<void(const NewShoot::ProjectEntry&)> onPick, bool open, QWidget* parent = nullptr);
    void setProjects(const std::vector<NewShoot::ProjectEntry>& projects, const QString& heading);
    std::vector<Option> options() const;
    static std::vector<Option> options(const QString& text, const std::vector<NewShoot::ProjectEntry>& projects);
    QLabel* pickLine() const { return pickLine_; }

protected:
    std::vector<SuggestionMenu::Row> rows() const override;
    QString menuHeading() const override;
    void pick(int index) override;
    void refreshBelow() override;

private:
    std::function<void(const NewShoot::ProjectEntry&)> onPick_;
    std::vector<NewShoot::ProjectEntry> projects_;
    QString heading_;
    QLabel* pickLine_;
};
