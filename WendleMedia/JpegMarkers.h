#pragma once
#include <QByteArray>
#include <QSize>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

namespace wendle {

// A JPEG's markers followed from its start up to its first scan, by its
// bytes alone (nothing is decoded): what the picture says of itself before
// any of its pixels come. Holds its own share of the bytes given (a temporary
// passed in stays alive), and no state beyond them; any thread.
class JpegMarkers {
public:
    struct Component {
        int h = 1;
        int v = 1;
    };
    struct Frame {
        int width = 0;
        int height = 0;
        bool progressive = false;
        std::vector<Component> components;
    };
    // The frame and the number of components the first scan holds.
    struct FirstScan {
        Frame frame;
        int scanComponents = 0;
    };

    explicit JpegMarkers(QByteArray head) : head_(std::move(head)) {}

    // The frame and the first scan, or none when the bytes are no JPEG that
    // begins with its start marker and reaches a scan after a frame.
    std::optional<FirstScan> firstScan();
    // The picture's size as the frame of a whole JPEG says it: the bytes begin
    // with its start marker, reach a scan after a frame and end with its end
    // marker. None otherwise (no JPEG, or one cut short).
    static std::optional<QSize> wholeSize(const QByteArray& jpeg);
    // Whether the bytes ran out before the first scan: more of the head may follow.
    bool ranOut() const { return ranOut_; }
    // Where the bytes read so far end: after firstScan, the first scan's data.
    qsizetype at() const { return at_; }

private:
    std::optional<quint8> byte();
    std::optional<int> word();
    std::optional<QByteArray> bytes(int n);
    std::optional<quint8> next();

    QByteArray head_;
    qsizetype at_ = 0;
    bool ranOut_ = false;
};

}  // namespace wendle
