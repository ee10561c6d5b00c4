#pragma once
#include "VeskarUI/Setup/PreviewLines.h"

#include <QWidget>

// One line of the next-project preview: indent, folder (or drive) symbol,
// name, and its note at the right end; the lines of the page on screen on a
// light blue ground with a bar along their leading edge.
class PreviewLineRow : public QWidget {
    Q_OBJECT
public:
    PreviewLineRow(const PreviewLines::Line& line, bool computer, bool highlighted, QWidget* parent = nullptr);
    const PreviewLines::Line& line() const { return line_; }
    bool highlighted() const { return highlighted_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PreviewLines::Line line_;
    bool highlighted_;
};
