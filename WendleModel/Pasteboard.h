#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace wendle {

// The system clipboard as the board commands see it. What other programs put
// there is outside input: the model reads it strictly.
class Pasteboard {
public:
    // The type our own cards clips travel under, and for nothing else.
    static constexpr const char* kClipType = "application/x-veskar-wendle-cards";

    // What a copy writes, all at once after clearing the clipboard.
    struct Contents {
        QByteArray clip;                  // under kClipType
        std::optional<QString> text;      // plain text
        std::optional<QByteArray> jpeg;   // one picture's stored bytes
    };

    virtual ~Pasteboard() = default;
    // Moves on with every change of the contents, ours and other programs'.
    virtual qint64 changeCount() const = 0;
    virtual void write(const Contents& contents) = 0;
    // The bytes under kClipType.
    virtual std::optional<QByteArray> clip() const = 0;
    // The plain text's bytes as offered (UTF-8), not yet decoded: a paste
    // counts them first (ClipboardText).
    virtual std::optional<QByteArray> plainText() const = 0;
    // Files copied in the file manager (text/uri-list), local files only.
    virtual QList<QUrl> fileUrls() const = 0;
    // A picture another program put there, as encoded bytes (PNG or JPEG).
    virtual std::optional<QByteArray> image() const = 0;
};

}  // namespace wendle
