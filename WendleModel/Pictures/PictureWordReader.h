#pragma once
#include <QByteArray>
#include <QString>

namespace wendle {

// Reads the words in one picture's bytes. Called off the GUI thread, one
// picture at a time per caller; several callers may read at once.
class PictureWordReader {
public:
    virtual ~PictureWordReader() = default;
    // The picture's words, lines joined by single spaces; empty when nothing
    // was read or the picture could not be read.
    virtual QString read(const QByteArray& picture) = 0;
};

}  // namespace wendle
