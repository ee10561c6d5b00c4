#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// Damaged and odd files of the kinds a camera card can carry, made on the spot
// (nothing downloaded): cut-short containers, movie containers under picture
// names, boxes nested far deeper than any camera writes, over-long text atoms,
// random bytes, empty files. Each has faulted or stalled a picture or movie
// library at some point; none may take the application down.
namespace HostileFiles {

// An ISO base-media box (size, type, payload).
QByteArray box(const char type[5], const QByteArray& payload);

// A file-type box with the given brand followed by `depth` boxes of `type`
// nested one inside the other ("moov" for CR3, "iprp" for HEIC).
QByteArray nestedBoxes(const char brand[5], const char type[5], int depth);

// A small QuickTime movie whose model-name atom announces far more text than it
// holds, followed by `textLength` bytes of text.
QByteArray quickTimeWithLongModel(int textLength);

// The start of an ASF (WMV) file: a header object whose objects claim sizes
// that do not fit, cut at `length` bytes.
QByteArray asfStart(int length);

// The first half of an AVI file (RIFF with a header list and a movie list).
QByteArray aviHalf();

// The first bytes of a JPEG XL file in its box form.
QByteArray jpegXlStart();

// `size` bytes of a fixed pseudo-random sequence.
QByteArray randomBytes(int size, unsigned seed);

// The first `length` bytes of `bytes` (all of it when shorter).
QByteArray cut(const QByteArray& bytes, qsizetype length);

struct File {
    QString path;  // relative, named like a camera's file
    QByteArray bytes;
};

// A card's worth of hostile files under DCIM/100HOST and PRIVATE/M4ROOT/CLIP;
// `movie` is a good movie whose cut-short copies are among them.
std::vector<File> card(const QByteArray& movie);

}  // namespace HostileFiles
