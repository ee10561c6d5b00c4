#pragma once
#include "Common/Date.h"
#include "Common/JsonKit.h"
#include "WendleCore/Share/ShareSnapshot.h"

#include <QString>
#include <QUrl>
#include <QUuid>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

namespace wendle {

// A board's shot list as the crew's phones show it on a shoot day, with the
// board's own page beside it. Strict readers; absent optionals left out.
struct ShootDaySnapshot {
    static constexpr std::int64_t currentVersion = 1;

    struct Shot {
        QUuid id;
        QString number;
        QString summary;
        QString framing;   // display name
        QString movement;  // display name
        QString lens;
        QString talent;
        bool must = false;  // the shot list's `mustHave`
        bool done = false;
        std::optional<QString> frame;  // a key of the snapshot's media

        Shot() = default;
        Shot(QUuid id, QString number, QString summary, QString framing, QString movement, QString lens,
             QString talent, bool must, bool done, std::optional<QString> frame);

        bool operator==(const Shot&) const = default;
        JsonKit::Json toJson() const;
        static Shot fromJson(const JsonKit::Json& j);
    };

    struct Scene {
        QUuid id;
        QString title;
        QString location;
        QString day;
        std::vector<Shot> shots;

        Scene() = default;
        Scene(QUuid id, QString title, QString location, QString day, std::vector<Shot> shots)
            : id(id), title(std::move(title)), location(std::move(location)), day(std::move(day)),
              shots(std::move(shots)) {}

        bool operator==(const Scene&) const = default;
        JsonKit::Json toJson() const;
        static Scene fromJson(const JsonKit::Json& j);
    };

    std::int64_t version = currentVersion;
    QUuid boardID;
    QString title;
    QString studio;
    std::vector<QString> days;
    std::vector<Scene> scenes;
    ShareMediaTable media;
    std::optional<ShareSnapshot> board;
    std::optional<ShareLogo> logo;
    std::optional<bool> hideStudio;
    std::optional<WebFingerprint> preview;

    ShootDaySnapshot() = default;
    // Version 1; board, logo, hideStudio and preview absent.
    ShootDaySnapshot(QUuid boardID, QString title, QString studio, std::vector<QString> days, std::vector<Scene> scenes,
                     ShareMediaTable media);

    // The copy sent to the service: every media source "", the board page's
    // included; the logo keeps its source (publishing removes it).
    ShootDaySnapshot forServer() const;

    bool operator==(const ShootDaySnapshot&) const = default;
    JsonKit::Json toJson() const;
    static ShootDaySnapshot fromJson(const JsonKit::Json& j);
};

// A board's shoot-day link for phones (`Board.phone`). The token is a secret.
struct PhoneLink {
    QString token;
    Date created;
    std::optional<Date> revoked;
    std::optional<Date> sent;
    std::optional<std::int64_t> applied;  // the newest phone tick taken, ms since 1970
    std::optional<QString> sentVersion;
    // The share servers its shoot day has been put on (ShareServers), each
    // noted before the put; none in links written before servers were kept
    // with them, which count as being on the configured server.
    std::optional<std::vector<QUrl>> servers;

    PhoneLink() = default;
    PhoneLink(QString token, Date created) : token(std::move(token)), created(created) {}

    bool isOn() const { return !revoked; }

    bool operator==(const PhoneLink&) const = default;
    JsonKit::Json toJson(JsonKit::DateForm form = JsonKit::DateForm::reference) const;
    static PhoneLink fromJson(const JsonKit::Json& j, JsonKit::DateForm form = JsonKit::DateForm::reference);
};

void PrintTo(const PhoneLink& link, std::ostream* out);

// One shot ticked done or undone. Times are whole milliseconds since 1970 in
// UTC, from 1970 up to the end of the year 9999; the reader refuses others. A
// tick made here carries `at` 0.
struct PhoneTick {
    static constexpr std::int64_t kLastMillisecond = 253402300799999;  // 9999-12-31T23:59:59.999Z

    QUuid shot;
    bool done = false;
    std::int64_t at = 0;
    std::optional<std::int64_t> made;

    PhoneTick() = default;
    PhoneTick(QUuid shot, bool done, std::int64_t at, std::optional<std::int64_t> made)
        : shot(shot), done(done), at(at), made(made) {}

    bool operator==(const PhoneTick&) const = default;
    JsonKit::Json toJson() const;
    static PhoneTick fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
