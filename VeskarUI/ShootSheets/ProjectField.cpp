/*
 * Turns the typed text and the projects handed to setProjects() into the rows of a suggestion
 * menu, and a picked row into either a new name or a call to onPick_. The static options() decides
 * what is offered. rows() words that list for display and pick() indexes into it again, so the two
 * must stay one to one and in the same order.
 */
#include "VeskarUI/ShootSheets/ProjectField.h"

#include "Common/Text.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

ProjectField::ProjectField(std::function<void(const NewShoot::ProjectEntry&)> onPick, bool open, QWidget* parent)
    : SuggestField(ShootTexts::projectName, true, open, parent), onPick_(std::move(onPick)),
      pickLine_(plainLabel(ShootTexts::pickOrType, Look::font(10), Look::secondary, this)) {
    setObjectName(QStringLiteral("projectField"));
    pickLine_->setObjectName(QStringLiteral("pickLine"));
    pickLine_->setWordWrap(true);
    column()->addWidget(pickLine_);
    refresh();
}

void ProjectField::setProjects(const std::vector<NewShoot::ProjectEntry>& projects, const QString& heading) {
    // Unchanged input stops here, so handing in the same list again causes no refresh.
    if (projects == projects_ && heading == heading_) return;
    projects_ = projects;
    heading_ = heading;
    refresh();
}

std::vector<ProjectField::Option> ProjectField::options() const { return options(text(), projects_); }

std::vector<ProjectField::Option> ProjectField::options(const QString& text,
                                                       const std::vector<NewShoot::ProjectEntry>& projects) {
    const QString typed = Text::trimmed(text);
    const std::vector<NewShoot::ProjectEntry> found = NewShoot::matches(typed, projects);
    std::vector<Option> out;
    bool same = false;
    for (const NewShoot::ProjectEntry& e : found) {
        // Matches past the limit are still compared: if the eighth of eight is the typed name, no
        // new-project row may be offered.
        if (Text::sameIgnoringCase(e.name, typed)) same = true;
        if (out.size() < limit) out.push_back({Option::Kind::project, e, {}});
    }
    // This row comes on top of the limit, so up to seven can show. A client without projects gets
    // none.
    if (!typed.isEmpty() && !same && !projects.empty()) out.push_back({Option::Kind::new_, {}, typed});
    return out;
}

std::vector<SuggestionMenu::Row> ProjectField::rows() const {
    std::vector<SuggestionMenu::Row> out;
    // Read once, so that rows built around midnight are all labelled against one day.
    const QDate today = QDate::currentDate();
    for (const Option& o : options()) {
        if (o.kind == Option::Kind::project) out.push_back({true, o.entry.name, ShootTexts::dayLabel(o.entry.day, today)});
        else out.push_back({false, ShootTexts::newProjectRow(o.text), {}});
    }
    return out;
}

QString ProjectField::menuHeading() const { return Text::trimmed(text()).isEmpty() ? heading_ : QString(); }

void ProjectField::pick(int index) {
    // The list is worked out afresh, so index must belong to rows built from the current text and
    // projects.
    const Option o = options()[size_t(index)];
    close();
    if (o.kind == Option::Kind::new_) setPicked(o.text);
    else if (onPick_) onPick_(o.entry);
}

void ProjectField::refreshBelow() {
    pickLine_->setVisible(!projects_.empty() && Text::trimmed(text()).isEmpty());
}
