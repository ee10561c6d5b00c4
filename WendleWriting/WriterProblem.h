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
    // What the user is told of writing that ended without a sentence of its own.
    static QString unfinished() { return QStringLiteral("The writer couldn't finish. Try again."); }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

}  // namespace wendle
