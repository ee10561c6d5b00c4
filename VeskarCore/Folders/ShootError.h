#pragma once
#include <QString>
#include <exception>
#include <string>

namespace NewShoot {

// A refusal of a shoot-folder operation: `description` is the whole sentence
// the user reads.
struct ShootError : std::exception {
    QString description;

    explicit ShootError(QString text) : description(std::move(text)), utf8_(description.toStdString()) {}
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::string utf8_;
};

}  // namespace NewShoot
