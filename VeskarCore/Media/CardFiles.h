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

}  // namespace CardFiles
