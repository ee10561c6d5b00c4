#pragma once
#include "Common/JsonKit.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace wendle {

// SHA-256 of bytes as 64 lower-case hexadecimal digits.
QString sha256Hex(QByteArrayView bytes);

// The name under which the share service keeps an uploaded file: the SHA-256
// of its bytes as 64 lower-case hexadecimal digits. The offload area's file
// fingerprints (XXH3-128, 32 digits) are another thing and never meet these.
class WebFingerprint {
public:
    static WebFingerprint of(QByteArrayView bytes);
    // Exactly 64 lower-case hexadecimal digits; anything else gives nothing.
    static std::optional<WebFingerprint> fromText(QStringView text);

    const QString& text() const { return text_; }

    bool operator==(const WebFingerprint&) const = default;

    JsonKit::Json toJson() const;
    static WebFingerprint fromJson(const JsonKit::Json& j);

private:
    explicit WebFingerprint(QString text) : text_(std::move(text)) {}
    QString text_;
};

}  // namespace wendle
