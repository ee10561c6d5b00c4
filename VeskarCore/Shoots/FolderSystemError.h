#pragma once
#include <QString>
#include <string>
#include <system_error>

// The system's own refusal to make a folder (no room, a read-only drive,
// permission denied, a drive gone), after `made` other folders of the same
// call were made and stay: the sentence says so after the system's reason.
// Still a std::system_error, so callers that tell a drive gone by its code do.
class FolderSystemError : public std::system_error {
public:
    FolderSystemError(int error, const QString& path, qsizetype made, const QString& tail)
        : std::system_error(error, std::generic_category(), path.toStdString()), made(made),
          text_(std::string(std::system_error::what()) + (tail.isEmpty() ? "" : "." + tail.toStdString())) {}
    const char* what() const noexcept override { return text_.c_str(); }

    qsizetype made;  // folders made before the refusal

private:
    std::string text_;
};
