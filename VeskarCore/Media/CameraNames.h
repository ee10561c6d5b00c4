#pragma once
#include <QHash>
#include <QString>
#include <optional>

class Catalog;

// Short camera names for folders (R5 rather than Canon EOS R5), the user's own
// names kept in the catalog setting "cameraNames", and reading a camera folder's
// name back to its model.
namespace CameraNames {

// Model → built-in short name.
const QHash<QString, QString>& defaults();

// The user's trimmed name when not blank, else the built-in one, else the model
// made fit to name a folder ("/" and control characters become "-").
QString shortName(const QString& model, const QHash<QString, QString>& overrides);

// The user's names; a missing, unreadable or malformed setting gives none.
QHash<QString, QString> overrides(Catalog& catalog);
// Stores the names, leaving out blank ones. Passes the catalog's errors on.
void setOverrides(const QHash<QString, QString>& overrides, Catalog& catalog);

// The model whose short name a camera folder bears ("FX3 B" and "fx3" find the
// model named FX3), or nothing.
std::optional<QString> modelOfFolder(const QString& folder, const QHash<QString, QString>& overrides);
// The body letter that ends a camera folder's name ("FX3 B" gives "B").
std::optional<QString> letterSuffix(const QString& name);

}  // namespace CameraNames
