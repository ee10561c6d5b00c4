#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Handoff/HandoffFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

// What travels to the other computer, sealed: a project board with every board
// under it, and the media files they use. Its JSON keeps the board files' own
// forms (dates as seconds since 2001, ids in upper case).
struct HandoffPackage {
    static constexpr int kVersion = 1;

    int version = kVersion;
    QUuid project;
    std::vector<Board> boards;  // in the sending computer's board order
    std::vector<HandoffFile> files;

    HandoffPackage() = default;
    HandoffPackage(QUuid project, std::vector<Board> boards, std::vector<HandoffFile> files)
        : project(project), boards(std::move(boards)), files(std::move(files)) {}

    // The size of the move: the plain bytes of every file. None when a size
    // is negative or they add up past what a size can hold: no such package
    // is read.
    std::optional<qint64> bytes() const;

    bool operator==(const HandoffPackage&) const = default;
    // All four keys required and of their type; boards read by the board
    // file's own lenient rules; keys it does not name ignored.
    JsonKit::Json toJson() const;
    static HandoffPackage fromJson(const JsonKit::Json& j);
    // Compact JSON text; fails only on a number that is not finite.
    JsonKit::Result<QByteArray> encode() const;
    // The package in `text`, when it is of this version, moves `project` and
    // has a size (bytes()).
    static JsonKit::Result<HandoffPackage> decode(QByteArrayView text, const QUuid& project);
};

}  // namespace wendle
