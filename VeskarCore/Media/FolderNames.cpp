#include "VeskarCore/Media/FolderNames.h"

FolderNames::FolderNames(QStringList names) : names_(std::move(names)) {
    firstByLower_.reserve(names_.size());
    // From the last name back, so that of names equal but for case the first stays.
    for (qsizetype i = names_.size() - 1; i >= 0; --i) firstByLower_.insert(names_[i].toLower(), i);
}

std::optional<QString> FolderNames::firstIgnoringCase(const QString& name) const {
    const auto it = firstByLower_.constFind(name.toLower());
    if (it == firstByLower_.constEnd()) return std::nullopt;
    return names_[*it];
}
