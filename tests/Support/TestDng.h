/*
 * Builds a DNG in memory as one byte array: an 8-byte header, the pixels, the optional preview,
 * then the directories. The small helpers encode values as little-endian entries, directory lays
 * entries out and returns its own offset, and build joins the parts. Offsets are taken from the
 * array's size as it grows, so the order of the appends fixes the layout.
 */
#pragma once
#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <initializer_list>
#include <vector>

// A small linear DNG a test writes: the picture as plain 8-bit RGB samples (left half red,
// right half blue), and, when given, a JPEG preview in its second directory.
class TestDng {
public:
    static QByteArray make(int width, int height, const QByteArray& preview) {
        TestDng w;
        return w.build(width, height, preview);
    }

private:
    struct Entry {
        // The count is in units of the type, not bytes: three shorts count 3 and take 6 bytes.
        quint16 tag, type;
        quint32 count;
        QByteArray value;  // little-endian bytes
    };
    static QByteArray le16(quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; }
    static QByteArray le32(quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; }
    static Entry shorts(quint16 tag, std::initializer_list<quint16> values) {
        Entry e{tag, 3, quint32(values.size()), {}};
        for (quint16 v : values) e.value += le16(v);
        return e;
    }
    static Entry longs(quint16 tag, quint32 value) { return {tag, 4, 1, le32(value)}; }
    // The closing zero is counted, as TIFF asks: "Veskar" has count 7.
    static Entry text(quint16 tag, const char* s) { return {tag, 2, quint32(qstrlen(s) + 1), QByteArray(s) + '\0'}; }
    static Entry rationals(quint16 tag, quint16 type, std::initializer_list<qint32> values) {
        Entry e{tag, type, quint32(values.size()), {}};
        // Each value becomes a fraction over 1, so 8 bytes; signed and unsigned types share this
        // encoding.
        for (qint32 v : values) e.value += le32(quint32(v)) + le32(1);
        return e;
    }

    // Writes a directory at the end of `out`, its long values after it.
    static quint32 directory(QByteArray& out, std::vector<Entry> entries, quint32 next) {
        // TIFF wants entries in ascending order of tag, so callers may list them in any order.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        const quint32 at = quint32(out.size());
        // Where the long values will start: past the 2-byte count, 12 bytes an entry and the
        // 4-byte link. With 3 entries that is 42 bytes after the directory's start.
        quint32 extra = at + 2 + quint32(entries.size()) * 12 + 4;
        QByteArray tail;
        out += le16(quint16(entries.size()));
        for (const Entry& e : entries) {
            out += le16(e.tag) + le16(e.type) + le32(e.count);
            // Up to 4 bytes sit in the entry itself, padded with zeros: one short is followed by
            // two. Anything longer goes to the tail, and the entry holds its offset in the file.
            if (e.value.size() <= 4) {
                out += e.value + QByteArray(4 - e.value.size(), 0);
            } else {
                out += le32(extra + quint32(tail.size()));
                tail += e.value;
                // Keeps the next long value on an even offset, as TIFF requires; the entry's count
                // leaves the padding out.
                if (tail.size() % 2) tail += '\0';
            }
        }
        out += le32(next);
        out += tail;
        return at;
    }

    QByteArray build(int width, int height, const QByteArray& preview) {
        // The explicit length keeps the zero byte that ends the header's mark.
        QByteArray out("II*\0", 4);
        out += le32(0);  // the first directory's place, filled in below
        const quint32 pixels = quint32(out.size());
        // An odd width gives the extra column to blue: of 5 columns, 2 are red and 3 blue.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out += x < width / 2 ? QByteArray("\xE0\x20\x20", 3) : QByteArray("\x20\x20\xE0", 3);
        const quint32 jpegAt = quint32(out.size());
        out += preview;
        if (out.size() % 2) out += '\0';
        // The preview's directory is written before the first one, which must link to its offset;
        // 0 ends the chain when there is no preview.
        quint32 second = 0;
        if (!preview.isEmpty())
            second = directory(out, {shorts(259, {6}), longs(513, jpegAt), longs(514, quint32(preview.size()))}, 0);
        const quint32 first = directory(
            out,
            {longs(254, 0), longs(256, quint32(width)), longs(257, quint32(height)), shorts(258, {8, 8, 8}),
             shorts(259, {1}), shorts(262, {34892}), text(271, "Veskar"), text(272, "Test body"), longs(273, pixels),
             shorts(274, {6}), shorts(277, {3}), longs(278, quint32(height)),
             longs(279, quint32(width * height * 3)), shorts(284, {1}), {50706, 1, 4, QByteArray("\x01\x04\x00\x00", 4)},
             text(50708, "Veskar Test body"), shorts(50717, {255}),
             rationals(50721, 10, {1, 0, 0, 0, 1, 0, 0, 0, 1}), rationals(50728, 5, {1, 1, 1}), shorts(50778, {21})},
            second);
        // Only now is the first directory's offset known; it goes into bytes 4 to 7, left zero
        // above.
        qToLittleEndian(first, out.data() + 4);
        return out;
    }
};
