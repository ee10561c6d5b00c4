#pragma once
#include <QString>
#include <optional>

class Catalog;

// Catalog settings as the model uses them: a setting that cannot be read counts
// as unset and a failed write is passed over (both logged); the model's state
// goes on either way.
namespace ModelSettings {

// Set once the first-run intro is finished ("yes").
inline const QString introDone = QStringLiteral("intro.done");

std::optional<QString> read(Catalog& catalog, const QString& key);
// Stores the value, or deletes the row for nothing.
void write(Catalog& catalog, const QString& key, const std::optional<QString>& value);
// "intro.done" reads "yes".
bool isIntroDone(Catalog& catalog);

}  // namespace ModelSettings
