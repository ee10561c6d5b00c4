// Levels above the client folder, project folder names and the path test.
#include "Common/Text.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Folders/ProjectDays.h"

using Folder = FolderTemplate::Folder;
using Level = FolderTemplate::Level;
using Role = Folder::Role;

namespace {
const QString kLevelArrow = QString::fromUtf8(" \u203a ");
}

const QStringList& FolderTemplate::separators() {
    static const QStringList list{QStringLiteral(" "), QStringLiteral(" - "), QStringLiteral("_")};
    return list;
}

std::optional<int> FolderTemplate::clientIndex() const {
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].kind == Level::Kind::client) return static_cast<int>(i);
    return std::nullopt;
}

// Counts the levels above the first client level, or all levels when there is none: year, fixed,
// client gives 2.
int FolderTemplate::baseCount() const { return clientIndex().value_or(static_cast<int>(levels.size())); }
bool FolderTemplate::hasClient() const { return clientIndex().has_value(); }
bool FolderTemplate::clientsAtTop() const { return !levels.empty() && levels.front().kind == Level::Kind::client; }
bool FolderTemplate::shootsAtTop() const { return levels.empty(); }

std::optional<QString> FolderTemplate::topFolder() const {
    if (levels.empty() || levels.front().kind != Level::Kind::fixed) return std::nullopt;
    return levels.front().name;
}

// Joins the first `count` levels, or fewer if the layout runs out. A missing client still adds an
// empty part, so year and client levels for 2024 give "2024/". base() and kept() can pass no
// client because their counts stop before that level.
QString FolderTemplate::levelPath(int count, int year, const std::optional<QString>& client) const {
    QStringList parts;
    for (int i = 0; i < count && i < static_cast<int>(levels.size()); ++i) {
        switch (levels[i].kind) {
        case Level::Kind::year: parts << QString::number(year); break;
        case Level::Kind::fixed: parts << levels[i].name; break;
        case Level::Kind::client: parts << client.value_or(QString()); break;
        }
    }
    return parts.join(u'/');
}

QString FolderTemplate::base(int year) const { return levelPath(baseCount(), year, std::nullopt); }

// A layout equal to the classic one for its date style keeps its whole base. Another layout keeps
// just the levels before its first year, so its kept path does not vary with the year: fixed,
// year, client has a base of 2 levels but keeps 1.
int FolderTemplate::keptCount() const {
    if (*this == classic(date)) return baseCount();
    for (int i = 0; i < baseCount(); ++i)
        if (levels[i].kind == Level::Kind::year) return i;
    return baseCount();
}

QString FolderTemplate::kept(int year) const { return levelPath(keptCount(), year, std::nullopt); }

QString FolderTemplate::baseWords(int year) const {
    return base(year).split(u'/', Qt::SkipEmptyParts).join(kLevelArrow);
}

QString FolderTemplate::parent(int year, const std::optional<QString>& client) const {
    return levelPath(static_cast<int>(levels.size()), year, client);
}

QString FolderTemplate::between() const {
    if (separator && separators().contains(*separator)) return *separator;
    return QStringLiteral(" ");
}

// A space is held as no value, which between() reads back as a space. Text outside separators()
// also clears an earlier choice instead of leaving it in place.
void FolderTemplate::setBetween(const QString& text) {
    if (text != u" " && separators().contains(text)) separator = text;
    else separator = std::nullopt;
}

// Without a date the result is the trimmed name, which may be empty. The date stands alone when
// the layout takes no name or none was typed, so no separator is left hanging. Otherwise "Harbour
// " with " - " and the name first gives "Harbour - " and then the date.
QString FolderTemplate::shootFolderName(Date when, const QString& name) const {
    const QString typed = Text::trimmed(name);
    if (!usesDate()) return typed;
    const QString d = NewShoot::DateStyles::example(date, when);
    if (!shootName || typed.isEmpty()) return d;
    return nameBeforeDate() ? typed + between() + d : d + between() + typed;
}

namespace {
const Folder* findIgnoringCase(const std::vector<Folder>& list, const QString& name) {
    for (const Folder& f : list)
        if (Text::sameIgnoringCase(f.name, name)) return &f;
    return nullptr;
}
}  // namespace

// Walks down `inside` one part at a time, ignoring case, and returns a copy of the last folder
// found. One unmatched part gives none, as does a path with no parts.
std::optional<Folder> FolderTemplate::folder(const QString& at) const {
    const QStringList parts = at.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return std::nullopt;
    const std::vector<Folder>* list = &inside;
    const Folder* found = nullptr;
    for (const QString& part : parts) {
        found = findIgnoringCase(*list, part);
        if (!found) return std::nullopt;
        list = &found->children;
    }
    return *found;
}

QString Folder::cameraFolderName(const QString& camera) const {
    const QString word = Text::trimmed(cameraWord.value_or(QString()));
    return word.isEmpty() ? camera : camera + u' ' + word;
}

// Undoes cameraFolderName(). With the word "RAW", "Left raw" has 8 characters, more than 3 + 1,
// and ends in the word, so its last 4 go and "Left" remains. A folder named just " RAW" fails the
// length test and comes back unchanged.
QString Folder::cameraName(const QString& ofFolder) const {
    const QString word = Text::trimmed(cameraWord.value_or(QString()));
    if (word.isEmpty()) return ofFolder;
    const qsizetype wordLength = Text::characterCount(word);
    if (Text::characterCount(ofFolder) > wordLength + 1 && Text::lower(ofFolder).endsWith(u' ' + Text::lower(word)))
        return Text::trimmed(Text::droppingLast(ofFolder, wordLength + 1));
    return ofFolder;
}

// Matches part by part: the levels first, then the project folder, then the tree in `inside`. A
// path may stop at any depth, so the folders leading to a fitting path fit too.
bool FolderTemplate::describes(const QString& path) const {
    // This split keeps empty parts, so the check below refuses an empty path and leading, trailing
    // or doubled slashes.
    const QStringList parts = path.split(u'/');
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u"..") return false;

    const int levelCount = static_cast<int>(levels.size());
    const std::vector<Folder>* list = &inside;
    // Declared outside the loop because `list` may still point to it in later rounds.
    const std::vector<Folder> none;
    bool cameraLevel = false;
    Role previous = Role::plain;
    // Tells whether a day folder may come next; the starting value covers day folders straight
    // inside the project.
    bool dayMark = filesStraightInProject();

    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i == parts.size() - 1;
        if (i < levelCount) {
            const Level& level = levels[i];
            switch (level.kind) {
            case Level::Kind::year:
                if (!NewShoot::isYearName(part)) return false;
                break;
            case Level::Kind::fixed:
                if (!Text::sameIgnoringCase(part, level.name)) return false;
                break;
            case Level::Kind::client:
                if (NewShoot::nameProblem(part) || (i == 0 && reservedAtTop(part))) return false;
                break;
            }
        } else if (i == levelCount) {
            if (NewShoot::nameProblem(part) || (i == 0 && reservedAtTop(part))) return false;
            if (usesDate()) {
                bool dated = false;
                // A date at either end in any one of these styles is enough, whichever order the
                // layout itself uses.
                for (NewShoot::DateStyle s : NewShoot::DateStyles::reading({date}))
                    if (NewShoot::startsWithDate(part, s) || NewShoot::endsWithDate(part, s)) { dated = true; break; }
                if (!dated) return false;
            }
        } else if (cameraLevel) {
            // A day folder is not taken for a camera: it fits as the final part directly below a
            // photos folder and is refused below a cameras folder.
            if (ProjectDays::number(part)) return previous == Role::photos && last;
            if (NewShoot::nameProblem(part)) return false;
            list = &none;  // a camera folder: nothing of the layout lies below it
            dayMark = true;
            cameraLevel = false;
        } else if (const Folder* f = findIgnoringCase(*list, part)) {
            // Reached only when no camera is expected, so children listed for a cameras or photos
            // folder are never matched.
            list = &f->children;
            previous = f->role;
            cameraLevel = f->role == Role::cameras || f->role == Role::photos;
            dayMark = f->role == Role::footage || f->role == Role::photosInOne || f->role == Role::audio;
        } else {
            // An unlisted name fits only as a closing day folder: "Day 2" in a footage folder
            // passes, "Day 2/Extra" does not.
            return dayMark && last && ProjectDays::number(part).has_value();
        }
        if (last) return true;
    }
    return true;
}
