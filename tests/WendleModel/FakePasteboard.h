#pragma once
#include "WendleModel/Pasteboard.h"

// A clipboard in memory: what was written last, and what another program put
// there (set by the test), with a change count like the real one's.
class FakePasteboard : public wendle::Pasteboard {
public:
    qint64 count = 0;
    std::optional<QByteArray> clipBytes;
    std::optional<QString> plain;
    std::optional<QByteArray> jpeg;
    QList<QUrl> files;
    std::optional<QByteArray> picture;

    qint64 changeCount() const override { return count; }
    void write(const Contents& c) override {
        clear();
        clipBytes = c.clip;
        plain = c.text;
        jpeg = c.jpeg;
    }
    std::optional<QByteArray> clip() const override { return clipBytes; }
    std::optional<QByteArray> plainText() const override {
        return plain ? std::optional<QByteArray>(plain->toUtf8()) : std::nullopt;
    }
    QList<QUrl> fileUrls() const override { return files; }
    std::optional<QByteArray> image() const override { return picture; }
    // Another program takes the clipboard.
    void clear() {
        ++count;
        clipBytes.reset();
        plain.reset();
        jpeg.reset();
        files.clear();
        picture.reset();
    }
};
