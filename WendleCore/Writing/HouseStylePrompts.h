#pragma once
#include "WendleCore/Writing/HouseStyleFields.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

namespace wendle {
struct Board;
struct StudioSettings;
}  // namespace wendle

// The two prompts the writer sends, and the studio's voice and avoid words they carry.
namespace wendle::HouseStyle {

// Write up rough notes for one box.
QString tidyPrompt(const Field& field, const QString& notes, const QString& project, const QStringList& voice,
                   const QStringList& avoid);
// Fill the boxes `fields` from a client's brief.
QString briefPrompt(const QString& brief, const std::vector<Field>& fields, const QStringList& voice,
                    const QStringList& avoid);
// At most four samples of the studio's own writing: the settings' samples, then,
// when the settings allow it, the texts of the box `key` on every board but
// `excluding` that the user wrote or changed. Reads only the values it is given.
QStringList voice(const QString& key, StudioSettings settings, const std::vector<std::shared_ptr<const Board>>& boards,
                  std::optional<QUuid> excluding);
// The words the writer must not use, as the settings list them.
QStringList avoidList(const StudioSettings& settings);

}  // namespace wendle::HouseStyle
