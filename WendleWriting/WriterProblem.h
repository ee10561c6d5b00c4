#pragma once
#include <QString>
#include <exception>
#include <string>

namespace wendle {

// The only error the writer throws: one whole sentence for the user.
class WriterProblem : public std::exception {
public:
    explicit WriterProblem(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

}  // namespace wendle
