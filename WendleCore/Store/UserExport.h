#pragma once
#include <QByteArray>
#include <QUrl>
#include <exception>

namespace wendle {

// An exported PDF (a board, a budget or a shot list, drawn elsewhere) written
// to the file the user picked, never over an existing one. The bytes go to a
// hidden file beside the target, are synced, and only then take the target's
// name, so a failed write leaves nothing under that name. A drive that can
// give a name only by replacing (exFAT through FUSE, some network shares)
// gets the file made under its own name instead, only where none stands, and
// taken away again when the write fails.
namespace UserExport {

struct Problem : std::exception {
    enum class Kind {
        notAPDF,       // not a local file, or its extension is not "pdf" in any letter case
        alreadyThere,  // a file already stands at the target
    };
    Kind kind;
    explicit Problem(Kind kind) : kind(kind) {}
    const char* what() const noexcept override;
    bool operator==(const Problem& o) const { return kind == o.kind; }
};

// Throws Problem, or the file system's std::system_error.
void savePDF(const QByteArray& bytes, const QUrl& target);

}  // namespace UserExport

}  // namespace wendle
