#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// One folder's listing, with its names keyed by their lower-case form once, so
// that finding a file's side file among thousands of names is one look-up, not
// a walk of the whole folder for every file.
class FolderNames {
public:
    FolderNames() = default;
    explicit FolderNames(QStringList names);

    // The names in listing order.
    const QStringList& names() const { return names_; }
    // The first of the names, in listing order, whose lower-case form is that of
    // `name`, as spelled in the folder; nothing when none is.
    std::optional<QString> firstIgnoringCase(const QString& name) const;

private:
    QStringList names_;
    QHash<QString, qsizetype> firstByLower_;  // lower-case form -> index of its first name
};
