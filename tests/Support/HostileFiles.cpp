/*
 * Assembles malformed media files in memory from small byte writers, big-endian for ISO boxes and
 * little-endian for RIFF and ASF. The outer structure is mostly well formed, so a parser gets past
 * the signature before it meets the size, depth or cut that is wrong. card() gathers the results
 * under camera-style names. Nothing depends on the clock or on shared state, so the same movie
 * gives the same card on each run.
 */
#include "Support/HostileFiles.h"

#include <QtEndian>
#include <random>

namespace HostileFiles {

namespace {

// Appends a number in big- or little-endian byte order.
template <typename T>
void be(QByteArray& out, T v) {
    char b[sizeof(T)];
    qToBigEndian(v, b);
    out.append(b, sizeof b);
}
template <typename T>
void le(QByteArray& out, T v) {
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof b);
}

// The size field counts the payload alone, without the 8-byte header or the padding that keeps the
// next chunk on an even offset: a 5-byte payload records 5 but takes up 14 bytes.
QByteArray chunk(const char id[5], const QByteArray& payload) {
    QByteArray out(id, 4);
    le<quint32>(out, quint32(payload.size()));
    out += payload;
    if (payload.size() % 2) out.append('\0');
    return out;
}

// The list type is part of the payload, so the recorded size includes its 4 bytes.
QByteArray list(const char type[5], const QByteArray& payload) { return chunk("LIST", QByteArray(type, 4) + payload); }

QByteArray guid(std::initializer_list<unsigned char> bytes) {
    QByteArray out;
    for (unsigned char b : bytes) out.append(char(b));
    return out;
}

}  // namespace

// Unlike a RIFF chunk, a box counts its own 8-byte header in its size, so an empty box records 8.
QByteArray box(const char type[5], const QByteArray& payload) {
    QByteArray out;
    be<quint32>(out, quint32(8 + payload.size()));
    out.append(type, 4);
    return out + payload;
}

QByteArray nestedBoxes(const char brand[5], const char type[5], int depth) {
    QByteArray ftyp(brand, 4);
    be<quint32>(ftyp, 0);
    ftyp.append(brand, 4);
    QByteArray out = box("ftyp", ftyp);
    out.reserve(out.size() + 8 * qsizetype(depth));
    for (int level = 0; level < depth; ++level) {
        // Each size covers its own header and all the deeper ones, so every box ends at the same
        // byte: depth 3 writes 24, 16, 8. Writing the headers outermost first in a loop avoids
        // recursion here and copying the payload once per level.
        be<quint32>(out, quint32(8 * (depth - level)));
        out.append(type, 4);
    }
    return out;
}

QByteArray quickTimeWithLongModel(int textLength) {
    QByteArray ftyp("qt  ", 4);
    be<quint32>(ftyp, 0x200);
    ftyp.append("qt  ", 4);

    QByteArray mvhd(4, '\0');  // version and flags
    be<quint32>(mvhd, 0);            // created
    be<quint32>(mvhd, 0);            // modified
    be<quint32>(mvhd, 600);          // time scale
    be<quint32>(mvhd, 600);          // duration
    mvhd.append(QByteArray(80, '\0'));

    // A user-data text: its length says 65535, the atom holds textLength bytes.
    QByteArray text;
    // Only this inner count is false; the sizes of the enclosing boxes are right. With 4096 bytes
    // of text, a reader that believes the count would run 61439 bytes past the text.
    be<quint16>(text, 0xffff);
    be<quint16>(text, 0);  // language
    text.append(QByteArray(textLength, 'M'));
    const QByteArray udta = box("udta", box("\xa9mod", text) + box("\xa9mak", text));
    return box("ftyp", ftyp) + box("moov", box("mvhd", mvhd) + udta);
}

QByteArray asfStart(int length) {
    QByteArray out = guid({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
    le<quint64>(out, 1'000'000);  // the header claims a megabyte
    le<quint32>(out, 1000);       // and a thousand objects
    out.append('\x01').append('\x02');
    // File properties, then stream properties, each claiming a size of 0 or past the end.
    out += guid({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
    // A parser that steps forward by the object's size would stay on this object for ever.
    le<quint64>(out, 0);
    out += guid({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
    le<quint64>(out, 0xffffffffffffull);
    while (out.size() < length) out += randomBytes(64, unsigned(out.size()));
    // The filler grows in blocks of 64 bytes, each seeded by the current size so that blocks
    // differ, and usually overshoots. For 1024, the 78 fixed bytes grow to 1038 and are trimmed
    // here; a length under 78 cuts into the fixed fields.
    return out.left(length);
}

QByteArray aviHalf() {
    QByteArray avih;
    for (quint32 v : {40000u, 0u, 0u, 0x10u, 250u, 0u, 1u, 0u, 320u, 240u, 0u, 0u, 0u, 0u}) le<quint32>(avih, v);
    QByteArray strh("vidsMJPG", 8);
    for (quint32 v : {0u, 0u, 0u, 1u, 25u, 0u, 250u, 0u, 0xffffffffu, 0u, 0u, 0u}) le<quint32>(strh, v);
    QByteArray strf;
    for (quint32 v : {40u, 320u, 240u}) le<quint32>(strf, v);
    // Brings the format block to 40 bytes, the size its first field states.
    strf.append(QByteArray(28, '\0'));
    const QByteArray hdrl = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    QByteArray frames;
    for (int i = 0; i < 250; ++i) frames += chunk("00dc", randomBytes(200, unsigned(i)));
    const QByteArray body = QByteArray("AVI ", 4) + hdrl + list("movi", frames);
    QByteArray whole("RIFF", 4);
    le<quint32>(whole, quint32(body.size()));
    whole += body;
    // The RIFF size was taken from the whole body before this cut, so it states 52216 while 26112
    // bytes remain. The headers survive complete, and the data ends inside a frame.
    return whole.left(whole.size() / 2);
}

QByteArray jpegXlStart() {
    QByteArray out;
    be<quint32>(out, 12);
    out.append("JXL \r\n\x87\n", 8);
    QByteArray ftyp("jxl ", 4);
    be<quint32>(ftyp, 0);
    ftyp.append("jxl ", 4);
    out += box("ftyp", ftyp);
    // The box states 0x1000 bytes but only 11 follow. The explicit length is needed because the
    // leading zero byte would otherwise end the literal.
    out += QByteArray("\x00\x00\x10\x00jxlc\xff\x0a\xfa", 11);  // a codestream box cut short
    return out;
}

QByteArray randomBytes(int size, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so a failure seen with these
    // bytes can be repeated on another platform.
    std::mt19937 random(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out) c = char(random() & 0xff);
    return out;
}

QByteArray cut(const QByteArray& bytes, qsizetype length) { return bytes.left(length); }

std::vector<File> card(const QByteArray& movie) {
    // At 8 bytes a level this makes files of about 400 kB, small on disk but enough to exhaust the
    // stack of a parser that recurses with large frames.
    constexpr int kDeep = 50'000;
    const QString dcim = QStringLiteral("DCIM/100HOST/");
    // Many names disagree with the content, to reach code that chooses a reader by extension as
    // well as code that looks at the bytes. The THM files share a stem with a cut-short movie, so
    // both halves of such a pair are damaged.
    return {
        {dcim + "IMG_0001.JPG", quickTimeWithLongModel(4096)},
        {dcim + "IMG_0002.JPG", movie},  // a whole movie under a picture name
        {dcim + "IMG_0003.JPG", asfStart(1024)},
        {dcim + "IMG_0004.JPG", aviHalf()},
        {dcim + "IMG_0005.JPG", nestedBoxes("heic", "iprp", kDeep)},
        {dcim + "IMG_0006.HEIC", nestedBoxes("heic", "iprp", kDeep)},
        {dcim + "IMG_0007.CR3", nestedBoxes("crx ", "moov", kDeep)},
        {dcim + "IMG_0008.ARW", randomBytes(65536, 8)},
        {dcim + "IMG_0009.JPG", randomBytes(4096, 9)},
        {dcim + "IMG_0010.JPG", QByteArray()},
        {dcim + "IMG_0011.HEIC", randomBytes(4096, 11)},
        {dcim + "MVI_0012.MP4", cut(movie, 1024)},  // the first bytes
        {dcim + "MVI_0012.THM", aviHalf()},
        {dcim + "MVI_0013.MP4", cut(movie, movie.size() / 2)},  // the first half
        {dcim + "MVI_0013.THM", quickTimeWithLongModel(4096)},
        {dcim + "MVI_0014.MP4", jpegXlStart()},
        {dcim + "MVI_0015.MP4", randomBytes(262144, 15)},
        {dcim + "MVI_0016.MXF", randomBytes(65536, 16)},
        {dcim + "MVI_0017.MOV", asfStart(1024)},
        {dcim + "MVI_0018.MP4", QByteArray()},
    };
}

}  // namespace HostileFiles
