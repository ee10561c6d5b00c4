/*
 * Draws a list of folder lines as rows in one column, each with an icon, a name, an optional
 * status and an optional file count. setLines compares what it is given with what is drawn and
 * rebuilds the rows only on a difference; row turns one line into widgets, taking its indent from
 * depth and its name's colour from nameTone. Colours are read from the palette while a row is
 * made, so a palette change goes through setLines again with the remembered base and lines.
 */
#include "VeskarUI/ShootSheets/FolderTree.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QColor toneColour(FolderTree::Tone tone, const QPalette& pal) {
    switch (tone) {
    case FolderTree::Tone::blue: return Look::systemBlue(pal);
    case FolderTree::Tone::secondary: return Look::ink(pal, Look::secondary);
    case FolderTree::Tone::primary: break;
    }
    return Look::ink(pal);
}

// Only WindowText is replaced, in a copy of the label's own palette, so its other roles stay as
// they were.
void colour(QLabel* label, const QColor& c) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, c);
    label->setPalette(pal);
}

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("folderTree"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(2);
}

// Empty pieces are skipped, so a doubled or trailing slash does not count. With base "/a/b" (2
// pieces), "/a/b/c" gives 3 - 2 - 1 = 0 and "/a/b/c/d" gives 1; the base itself gives -1.
int FolderTree::depth(const QString& base, const QString& path) {
    const auto count = [](const QString& p) { return int(p.split(u'/', Qt::SkipEmptyParts).size()); };
    return count(path) - count(base) - 1;
}

// The order of the tests decides: an existing folder that receives files is blue, not secondary,
// and a placeholder stays secondary even when files go to it.
FolderTree::Tone FolderTree::nameTone(const Line& line) {
    if (line.placeholder) return Tone::secondary;
    if (hasFiles(line)) return Tone::blue;
    if (line.exists) return Tone::secondary;
    return Tone::primary;
}

void FolderTree::setLines(const QString& base, const std::vector<Line>& lines) {
    // The drawn_ test lets a first call with an empty base and no lines through, and lets
    // changeEvent force a redraw of unchanged lines.
    if (drawn_ && base == base_ && lines == lines_) return;
    drawn_ = true;
    base_ = base;
    lines_ = lines;
    emptyLayout(column_);
    for (const Line& l : lines) column_->addWidget(row(base, l));
}

void FolderTree::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The rows' colours are taken from the palette as they are made: the
    // desktop turning dark or light draws them again in its own.
    if (event->type() == QEvent::PaletteChange && drawn_) {
        // Without this reset setLines would find the same base and lines and return early, leaving
        // the rows in the old colours.
        drawn_ = false;
        setLines(base_, lines_);
    }
}

QWidget* FolderTree::row(const QString& base, const Line& line) {
    auto* host = new QWidget(this);
    host->setObjectName(QStringLiteral("treeLine"));
    host->setProperty("path", line.path);
    // A path at or above the base has a negative depth and is drawn unindented; depth 2 gives 2 *
    // 16 = 32 pixels.
    const int indent = std::max(0, depth(base, line.path)) * indentStep;
    host->setProperty("indent", indent);
    auto* r = new QHBoxLayout(host);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(5);
    if (indent > 0) r->addSpacing(indent);
    const QPalette pal = palette();
    const QColor blue = Look::systemBlue(pal);

    auto* icon = new QLabel(host);
    icon->setObjectName(QStringLiteral("treeIcon"));
    // The icon tells only whether the folder is still to be made, so an existing folder that gets
    // files has a grey icon beside a blue name.
    const bool grey = line.exists || line.placeholder;
    icon->setProperty("tone", grey ? "secondary" : "blue");
    icon->setPixmap(Look::tinted(QStringLiteral("folder.fill"), grey ? Look::ink(pal, Look::secondary) : blue, 12,
                                 devicePixelRatioF()));
    r->addWidget(icon);

    QFont nameFont = font();
    nameFont.setItalic(line.placeholder);
    nameFont.setWeight(hasFiles(line) || line.bold ? QFont::DemiBold : QFont::Normal);
    // A name longer than the box ends in "…" and is read whole from its tip:
    // whether the folder is new and the files that go to it stay in sight.
    QLabel* name = limitedLabel(1, nameFont, 1.0, host);
    name->setText(line.name.value_or(ShootTexts::lastPiece(line.path)));
    name->setObjectName(QStringLiteral("treeName"));
    const Tone tone = nameTone(line);
    name->setProperty("tone", int(tone));
    colour(name, toneColour(tone, pal));
    r->addWidget(name);

    // A placeholder gets no status, since a name not typed yet is neither there nor new.
    std::optional<QString> status;
    if (line.exists) status = ShootTexts::alreadyThere;
    else if (!line.placeholder) status = ShootTexts::isNew;
    if (status) {
        QLabel* s = plainLabel(*status, Look::font(10), 1.0, host);
        s->setObjectName(QStringLiteral("treeStatus"));
        colour(s, line.exists ? Look::ink(pal, Look::tertiary) : blue);
        r->addWidget(s);
    }
    r->addStretch(1);
    if (hasFiles(line)) {
        QLabel* c = plainLabel(ShootTexts::filesGoHere(*line.files), Look::font(10), 1.0, host);
        c->setObjectName(QStringLiteral("treeCount"));
        colour(c, blue);
        r->addWidget(c);
    }
    return host;
}
