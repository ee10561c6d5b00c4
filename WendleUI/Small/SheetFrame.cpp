/*
 * Lays a dialog out as one column of header, divider and body, and hands back pointers to the
 * parts a caller fills or connects. The sheet owns all of them through its layout, so the returned
 * struct must not be used after the sheet is gone.
 */
#include "WendleUI/Small/SheetFrame.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

SheetFrame SheetFrame::make(QDialog& sheet, QWidget* title, const QString& doneWords, int inset, int spacing) {
    SheetFrame frame;
    // Installs itself as the sheet's layout, so the sheet must not have one yet.
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    frame.header = new QHBoxLayout;
    frame.header->setContentsMargins(inset, inset, inset, inset);
    frame.header->setSpacing(spacing);
    frame.done = new QPushButton(doneWords, &sheet);
    frame.done->setDefault(true);
    frame.done->setAutoDefault(true);
    frame.header->addWidget(title, 1);
    frame.header->addWidget(frame.done);
    column->addLayout(frame.header);
    auto* divider = new QFrame(&sheet);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    frame.body = new QVBoxLayout;
    frame.body->setContentsMargins(0, 0, 0, 0);
    // With stretch 1 against the 0 of the spacer below, a filled body gets the spare height.
    column->addLayout(frame.body, 1);
    // Keeps the column's top when nothing follows the divider.
    column->addStretch(0);
    return frame;
}

}  // namespace wendle
