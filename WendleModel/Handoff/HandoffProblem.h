#pragma once
#include <QString>
#include <exception>

namespace wendle {

// Why moving a project to or from the user's other computer stopped. The
// share service's own failures stay ShareServer::Problem.
class HandoffProblem : public std::exception {
public:
    enum class Kind {
        unreadable,  // a media file could not be read while sending (`file` names it)
        damaged,     // a package or piece from the other computer did not open or read
        changed,     // a file's pieces differed between the two passes of a send
        tooBig,      // the sealed package is too large to list
        noKey,       // this computer holds no key for moving boards
    };

    explicit HandoffProblem(Kind kind, QString file = {}) : kind_(kind), file_(std::move(file)) {}
    Kind kind() const { return kind_; }
    // The last part of the unreadable file's path.
    const QString& file() const { return file_; }
    const char* what() const noexcept override { return "handoff problem"; }
    bool operator==(const HandoffProblem& o) const { return kind_ == o.kind_ && file_ == o.file_; }

private:
    Kind kind_;
    QString file_;
};

}  // namespace wendle
