#pragma once
#include "WendleCore/Board/RichText.h"
#include "WendleUI/RichText/RichInk.h"

#include <QRectF>
#include <memory>

class QPainter;
class QTextDocument;

namespace wendle {

// A note's rich text drawn read-only, laid out exactly as the editor lays it
// out, so a note shown and a note being written line up to the pixel. The
// layout is made once per value (text, width, ink) and kept.
class RichDisplay {
public:
    RichDisplay();
    RichDisplay(const RichDisplay&) = delete;
    RichDisplay& operator=(const RichDisplay&) = delete;
    ~RichDisplay();

    // False when the value is the one laid out.
    bool show(const RichText& text, double width, const RichInk& ink);
    // At least one line of body text.
    double height() const;
    // The text with its top-left corner at `at`, or the placeholder when it is empty.
    void paint(QPainter& painter, QPointF at, const QRectF& clip) const;

private:
    std::unique_ptr<QTextDocument> document_;
    RichText text_;
    double width_ = -1;
    RichInk ink_;
    bool empty_ = true;
};

}  // namespace wendle
