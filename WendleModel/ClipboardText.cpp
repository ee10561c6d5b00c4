#include "WendleModel/ClipboardText.h"

#include <QMimeData>

namespace wendle {

std::optional<QByteArray> ClipboardText::bytesOf(const QMimeData& data) {
    // Qt tells no size of an offer without reading its bytes: they are read
    // here, and decoded only once counted (ClipboardText::of). As
    // QMimeData::text() takes them: the type that names UTF-8 first, else
    // plain text (which Qt makes of files' addresses when only those are offered).
    if (!data.hasText()) return std::nullopt;
    const QString utf8 = QStringLiteral("text/plain;charset=utf-8");
    return data.data(data.hasFormat(utf8) ? utf8 : QStringLiteral("text/plain"));
}

ClipboardText ClipboardText::of(const std::optional<QByteArray>& bytes) {
    if (!bytes) return {};
    if (qint64(bytes->size()) > kLargest) return {Taken::tooMuch, {}};
    return {Taken::text, QString::fromUtf8(*bytes)};
}

}  // namespace wendle
