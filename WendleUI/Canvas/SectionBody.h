#pragma once
#include "WendleCore/Board/Section.h"
#include "WendleUI/Canvas/CanvasLook.h"

#include <QSizeF>

class QPainter;

namespace wendle {

// The content of a section below its title strip, by kind: the picture mosaic
// with its empty slots or, for the kinds with bodies of their own (shot list,
// call sheet, budget), their frame and a plain summary. Text panels and boxes
// are drawn by their own items (SectionTextItem), so they paint nothing here.
// Read-only drops every editing prompt and empty slot.
namespace SectionBody {

// The prompt of an empty text panel; empty for kinds that are not text panels.
QString placeholder(SectionKind kind);
// The label of a picture section's first empty slot.
QString emptySlot(SectionKind kind);
// The plain summary of a kind with a body of its own; empty for the others
// (a shots section draws its grid as items of its own).
QString summary(const BoardSection& section);
// The words the body shows: the first empty slot's label, the writing, its
// prompt or the summary; empty when it shows none.
QString words(const BoardSection& section, bool readOnly);
// `dropOn`: a drop over a picture section would land in it; its empty slots show it.
void paint(QPainter& painter, const BoardSection& section, QSizeF content, const CanvasLook& look, bool readOnly,
           bool dropOn = false);

}  // namespace SectionBody
}  // namespace wendle
