#include "VeskarUI/Kit/Pieces.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/NamePiece.h"
#include "VeskarUI/Kit/Slot.h"

#include <QHBoxLayout>
#include <QLabel>

Pieces::Pieces(const std::vector<NamePiece>& pieces, double size, QFont::Weight weight, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pieces"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const NamePiece& piece : pieces) {
        if (piece.slot) {
            row->addWidget(new Slot(piece.text, size, this), 0, Qt::AlignVCenter);
            continue;
        }
        QLabel* text = plainLabel(unbroken(piece.text), Look::font(size, weight), 1.0, this);
        text->setObjectName(QStringLiteral("pieceText"));
        text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(text, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString Pieces::unbroken(const QString& text) {
    QString out = text;
    out.replace(u' ', QChar(0x00A0));
    return out;
}
