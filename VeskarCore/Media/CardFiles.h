#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The camera-media code's reads of card files: whole small files and folder
// listings, each giving nothing on any failure (a source that fails is simply
// one source fewer).
namespace CardFiles {

std::optional<QByteArray> readSmall(const QString& path, int64_t limit);
std::optional<QStringList> list(const QString& folder);
// Bytes as UTF-8 text, invalid sequences replaced by U+FFFD.
QString text(const QByteArray& bytes);
// A camera's name, serial or system as a card's side file states it, when no
// longer than any camera writes (the media reader's limit): a longer one is a
// damaged file's run-on bytes, and is left out like a source that gave nothing.
std::optional<QString> fact(const QString& value);

}  // namespace CardFiles
