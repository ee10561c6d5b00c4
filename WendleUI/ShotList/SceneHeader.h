#pragma once
#include "WendleCore/Production/ShotList.h"
#include "WendleUI/ShotList/ShotListContext.h"

#include <QWidget>
#include <cstddef>
#include <optional>
#include <functional>

class QLabel;
class QToolButton;

namespace wendle {

class PlainField;
class PlanningLabel;

// The line that opens a scene: "Scene N ·" and its title, location and day
// typed in place, an orange warning when the day names the wrong weekday for
// its date, how many of its shots are done, and its menu (group by setup,
// remove). The whole header takes a dragged shot and makes it the scene's first.
class SceneHeader final : public QWidget {
    Q_OBJECT
public:
    SceneHeader(ShotListContext& context, std::function<void(const QUuid& scene)> remove, QWidget* parent = nullptr);
    // The scene at its place in the board's scenes; `created` supplies the year of a day without one.
    void follow(const ShotScene& scene, int index, Date created);
    int index() const { return index_; }
    const QUuid& scene() const { return scene_.id; }

    PlainField* titleField() const { return title_; }
    PlainField* locationField() const { return location_; }
    PlainField* dayField() const { return day_; }
    QLabel* numberLabel() const;
    QLabel* doneLabel() const;
    // The weekday warning: hidden when the day fits its date.
    QLabel* warning() const;
    QToolButton* menuButton() const { return menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void change(const std::function<void(ShotScene&)>& edit);

    ShotListContext& context_;
    std::function<void(const QUuid&)> remove_;
    // The scene as shown, without its shots, and what the header shows of them.
    ShotScene scene_;
    int index_ = -1;
    std::optional<Date> created_;
    std::size_t shots_ = 0;
    std::size_t doneShots_ = 0;
    PlanningLabel* number_ = nullptr;
    PlainField* title_ = nullptr;
    PlainField* location_ = nullptr;
    PlainField* day_ = nullptr;
    PlanningLabel* warning_ = nullptr;
    PlanningLabel* done_ = nullptr;
    QToolButton* menu_ = nullptr;
};

}  // namespace wendle
