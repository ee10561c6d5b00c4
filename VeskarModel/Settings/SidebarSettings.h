#pragma once
#include "Common/Tasks.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

class Catalog;

// The sidebar's folded sections ("working", "backups", "recent") and the
// backup-checks switch, kept in the catalog's settings: read once at start-up,
// then kept here as the user changes them, each change written off the GUI
// thread through the model's setting writer. The model owns one (sidebar())
// and announces its changes as Field::sidebarFolded and Field::showBackups.
class SidebarSettings final : public QObject {
    Q_OBJECT

public:
    enum class Part { folds, backupChecks };
    Q_ENUM(Part)
    // Writes a setting off the GUI thread, after those asked for before; one
    // the catalog refuses (the write throws) is told to the user.
    using Writer = std::function<Tasks::Task(std::function<void(Catalog&)>)>;

    // Both settings as stored.
    struct Stored {
        bool backupChecksOn = false;
        QSet<QString> folded;
    };

    explicit SidebarSettings(Writer write, QObject* parent = nullptr);

    // Reads both settings, on any thread; a setting that cannot be read counts
    // as not stored (logged).
    static Stored read(Catalog& catalog);
    // Keeps them as start-up read them (not told: nothing listens yet).
    void restore(Stored stored);

    // Whether the backup checks show (the switch); off unless stored "on".
    bool showBackups() const { return backupChecksOn_; }
    // Kept at once and written off this thread (idle() waits for it).
    void setShowBackups(bool on);

    QSet<QString> foldedSections() const { return folded_; }
    bool sectionOpen(const QString& section) const { return !folded_.contains(section); }
    // Nothing is written or said when the section already is as asked.
    void setSectionOpen(const QString& section, bool open);

    static inline const char* const checksSetting = "backups.checks";
    static inline const char* const foldedSetting = "sidebar.folded";

signals:
    void changed(SidebarSettings::Part part);

private:
    Writer write_;
    bool backupChecksOn_ = false;
    QSet<QString> folded_;
};
