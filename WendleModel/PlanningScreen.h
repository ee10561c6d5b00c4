#pragma once
#include <QUuid>

namespace wendle {

// The page the planning window shows.
struct PlanningScreen {
    enum class Kind { board, home, layouts, shared, settings };
    Kind kind = Kind::home;
    QUuid id;  // the open board, for `board`

    static PlanningScreen home() { return {}; }
    static PlanningScreen board(QUuid id) { return {Kind::board, id}; }
    bool operator==(const PlanningScreen& o) const { return kind == o.kind && (kind != Kind::board || id == o.id); }
};

}  // namespace wendle
