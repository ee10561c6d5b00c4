#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Board/MediaItem.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace wendle {

// How much of the frame the subject fills; stored as its code ("MCU").
enum class Framing { extraWide, wide, medium, mediumClose, closeUp, extremeClose, still, various };
inline constexpr JsonKit::NameTable<Framing, 8> framingCodes{{{Framing::extraWide, "EWS"},
                                                               {Framing::wide, "WS"},
                                                               {Framing::medium, "MS"},
                                                               {Framing::mediumClose, "MCU"},
                                                               {Framing::closeUp, "CU"},
                                                               {Framing::extremeClose, "ECU"},
                                                               {Framing::still, "Still"},
                                                               {Framing::various, "Various"}}};
inline constexpr std::array<Framing, 8> allFramings{Framing::extraWide,   Framing::wide,    Framing::medium,
                                                    Framing::mediumClose, Framing::closeUp, Framing::extremeClose,
                                                    Framing::still,       Framing::various};
QString code(Framing f);
// The wording shown and written to the CSV ("Medium close").
QString name(Framing f);
// From the exact code only; the wording is not taken.
std::optional<Framing> framingFromCode(const QString& code);

// How the camera moves; its text is both the stored code and the wording.
enum class Movement { staticShot, handheld, gimbal, dollyBack, tracking, drone, follow, pan, whipPan };
inline constexpr JsonKit::NameTable<Movement, 9> movementNames{{{Movement::staticShot, "Static"},
                                                                 {Movement::handheld, "Handheld"},
                                                                 {Movement::gimbal, "Gimbal"},
                                                                 {Movement::dollyBack, "Dolly back"},
                                                                 {Movement::tracking, "Tracking"},
                                                                 {Movement::drone, "Drone"},
                                                                 {Movement::follow, "Follow"},
                                                                 {Movement::pan, "Pan"},
                                                                 {Movement::whipPan, "Whip pan"}}};
inline constexpr std::array<Movement, 9> allMovements{Movement::staticShot, Movement::handheld, Movement::gimbal,
                                                      Movement::dollyBack,  Movement::tracking, Movement::drone,
                                                      Movement::follow,     Movement::pan,      Movement::whipPan};
QString name(Movement m);
std::optional<Movement> movementFromName(const QString& name);

// One planned shot. Texts compare exactly, canonically equivalent forms equal.
struct Shot {
    QUuid id;
    QString number;  // as shown; rewritten by ShotList::renumber
    QString summary;
    Framing framing = Framing::medium;
    QString angle;
    Movement movement = Movement::staticShot;
    QString lens;
    QString fps;
    QString length;
    QString audio;
    QString talent;
    std::optional<MediaItem> frame;
    bool mustHave = false;
    bool done = false;
    std::optional<QString> setup;  // the camera or lighting setup (A, B ...)

    // No words (white space only) and no frame: read-only views leave it out,
    // and Delete takes it without asking.
    bool isBlank() const;
    bool operator==(const Shot& other) const;
    JsonKit::Json toJson() const;
    static Shot fromJson(const JsonKit::Json& j);
};

struct ShotScene {
    QUuid id;
    QString title;
    QString location;
    QString day;  // as typed; shots are listed per day by this text
    std::vector<Shot> shots;

    bool operator==(const ShotScene& other) const;
    JsonKit::Json toJson() const;
    static ShotScene fromJson(const JsonKit::Json& j);
};

// Operations over a board's scenes. Positions count from 0; positions out of
// range clamp or leave the list alone, and a missing id changes nothing.
namespace ShotList {

struct Place {
    std::int64_t scene = 0;
    std::int64_t shot = 0;
    bool operator==(const Place&) const = default;
};

std::optional<Place> locate(const QUuid& shot, const std::vector<ShotScene>& scenes);
// 1, 2, 3 ... across all scenes in order.
void renumber(std::vector<ShotScene>& scenes);
// Appended to the scene (clamped; a first scene is made when there is none).
QUuid add(Shot shot, std::int64_t scene, std::vector<ShotScene>& scenes);
std::optional<Shot> remove(const QUuid& shot, std::vector<ShotScene>& scenes);
void move(const QUuid& shot, std::int64_t scene, std::int64_t index, std::vector<ShotScene>& scenes);
void move(const QUuid& shot, const QUuid& nextTo, bool after, std::vector<ShotScene>& scenes);
// Shots of one setup together, setups in order of first appearance; stable,
// numbers left as they were.
void groupBySetup(ShotScene& scene);
std::vector<QString> days(const std::vector<ShotScene>& scenes);
std::vector<std::pair<ShotScene, Shot>> shots(const std::optional<QString>& day, const std::vector<ShotScene>& scenes);
QString csv(const std::vector<ShotScene>& scenes);

}  // namespace ShotList
}  // namespace wendle
