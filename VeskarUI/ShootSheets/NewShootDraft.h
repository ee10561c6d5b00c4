#pragma once
#include "Common/Date.h"
#include "VeskarCore/Media/CameraClock.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/NewShootClients.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarUI/ShootSheets/FolderTree.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

// The new-project form's unconfirmed choices and everything the form works
// out from them and a plan: the request, the lines of the folder preview, the
// problems shown, the notes. No widgets and no model: the sheet passes what it
// read.
struct NewShootDraft {
    struct Clock {
        CameraClock::Wrong wrong;
        Date cardDate;
        bool operator==(const Clock&) const = default;
    };

    QString client;
    QString shootName;
    Date date;
    std::optional<CardMedia> media;
    QStringList names;  // the camera folder chosen for each camera of `media`, by index
    bool multiDay = false;
    std::optional<Clock> clock;

    // The request the plan is made for. Offline, a typed client that matches a
    // remembered client folder ignoring case is sent as the folder spells it.
    NewShoot::Request request(NewShoot::DateStyle style, bool offline,
                              const std::optional<std::vector<NewShoot::ClientEntry>>& clients,
                              const QHash<QString, QString>& overrides) const;
    // The folder shown for camera i ("A Cam" past the end of `names`), its choices, and setting it.
    QString cameraFolder(size_t i) const;
    QStringList cameraFolderOptions(size_t i, const QHash<QString, QString>& overrides) const;
    void setCameraFolder(size_t i, const QString& name);
    // Camera folders that no longer fit the card's media (it holds other
    // cameras now) give way to the media's own.
    void fitNames(const QHash<QString, QString>& overrides);
    // How many of the card's files go into each planned folder.
    std::map<QString, int64_t> fileCounts(const NewShoot::Plan& plan, const QHash<QString, QString>& overrides) const;
    std::vector<FolderTree::Line> previewLines(const NewShoot::Plan& plan, const FolderTemplate& layout,
                                               const QHash<QString, QString>& overrides) const;
    std::optional<QString> dateNote(const QDate& today) const;
    QString previewNote() const;
    bool clientMissing(const FolderTemplate& layout) const;
    bool nameMissing(const FolderTemplate& layout) const;

    // Whether a problem speaks of a typed name: offline, only those are shown.
    static bool aboutTypedNames(const NewShoot::PlanProblem& problem, const FolderTemplate& layout);
    // Whether a problem only says a name is empty: those are not listed and hold back only what their fields do.
    static bool emptyName(const NewShoot::PlanProblem& problem);
    static std::vector<NewShoot::PlanProblem> shownProblems(const NewShoot::Plan& plan, bool offline,
                                                            const FolderTemplate& layout);
    // The calendar day of a moment here.
    static QDate localDay(const Date& date) { return date.toQDateTime().toLocalTime().date(); }
    // The client folder of a project path, by the layout's client level.
    static std::optional<QString> clientFolderName(const QString& path, const FolderTemplate& layout);
    // The year a listed project is of: its year folder's, else its day's; none
    // when neither tells.
    static std::optional<int> projectYear(const NewShoot::ProjectEntry& project, const FolderTemplate& layout);
    // The heading over the listed projects: the client folder of the first and
    // the years of them all (a project of the year before may run on into
    // `year`); `year` alone when none tells.
    static QString projectsHeading(const std::vector<NewShoot::ProjectEntry>& projects, const FolderTemplate& layout,
                                   int year);
};
