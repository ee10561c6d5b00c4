#pragma once
#include "WendleCore/Board/CardClip.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

class QMimeData;

namespace wendle {

// Plain text offered on the clipboard, as a paste takes it in: the bytes of
// the clipboard's data are counted before any of them is decoded, and past
// kLargest none is.
struct ClipboardText {
    // The most bytes of plain text one paste takes: text goes into the board
    // itself, as a clip's things do.
    static constexpr qint64 kLargest = CardClip::kLargestThings;
    enum class Taken { none, tooMuch, text };

    Taken taken = Taken::none;
    QString text;  // the decoded text, when taken

    // The plain text's bytes as offered (UTF-8), not decoded; none without
    // plain text.
    static std::optional<QByteArray> bytesOf(const QMimeData& data);
    // Those bytes taken in: none without them, tooMuch past kLargest bytes.
    static ClipboardText of(const std::optional<QByteArray>& bytes);
};

}  // namespace wendle
