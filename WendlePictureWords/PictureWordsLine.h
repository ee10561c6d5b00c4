#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// What veskar and veskar-picture-words say to each other. The helper says
// readyLine() once; then each request is a line giving the picture's length in
// bytes followed by exactly those bytes, and each answer is one line of JSON:
// {"words": the words read, lines joined by single spaces}.
namespace PictureWordsLine {

// Pictures longer than this are never sent, and a helper refuses them.
constexpr qint64 kLongestPicture = 64LL * 1024 * 1024;

QByteArray readyLine();
QByteArray request(const QByteArray& picture);
// The length a request's first line gives; none when it is not a length the
// helper takes.
std::optional<qint64> parseLength(const QByteArray& line);
QByteArray answerLine(const QString& words);
// The words of an answer; none when the line is not a well-formed answer.
std::optional<QString> parseAnswer(const QByteArray& line);

}  // namespace PictureWordsLine
