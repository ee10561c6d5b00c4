#pragma once
#include "WendleCore/Board/Section.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace wendle {

// What the new-project sheet holds while it is open: the typed name, the
// built-in layout chosen, or a saved layout chosen instead.
struct NewProjectDraft {
    QUuid id = QUuid::createUuid();  // of the draft, not of the board to come
    QString name;
    LayoutKind layout = LayoutKind::production;
    std::optional<QUuid> saved;

    bool operator==(const NewProjectDraft&) const = default;
};

}  // namespace wendle
