#include "LayoutCheck.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/Setup/FooterName.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTextDocument>
#include <QWidget>

namespace LayoutCheck {
namespace {

// A widget by its object name, its class and the start of its text.
QString described(const QWidget& w, const QString& text = {}) {
    QString out = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty()) out += QLatin1Char('#') + w.objectName();
    if (!text.isEmpty()) out += QStringLiteral(" \"") + text.left(60) + QStringLiteral("\"");
    return out;
}

bool richText(const QLabel& label) {
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// The text as a person reads it: rich text as its plain words.
QString plainOf(const QLabel& label) {
    // A label with a buddy shows its "&" as the underline of the next letter.
    if (!richText(label) && label.buddy()) return QString(label.text()).replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    if (!richText(label)) return label.text();
    QTextDocument doc;
    doc.setHtml(label.text());
    return doc.toPlainText();
}

void checkLabel(const QLabel& label, QStringList& out) {
    const QString text = plainOf(label);
    if (text.trimmed().isEmpty() || !label.pixmap().isNull()) return;
    const QRect box = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    if (box.width() <= 0 || box.height() <= 0) return;
    if (const auto* limited = qobject_cast<const LineLimitedLabel*>(&label)) {
        const QStringList shown = limited->shownLines(box.width());
        const bool cut = !shown.isEmpty() && shown.last().endsWith(QChar(0x2026)) && !text.endsWith(QChar(0x2026));
        if (cut && label.toolTip().isEmpty()) out << described(label, text) + QStringLiteral(": cut with \u2026 but no tip");
        return;
    }
    // A footer name keeps its whole text and draws it cut to its width.
    if (const auto* name = qobject_cast<const FooterName*>(&label)) {
        if (name->shown() != text && label.toolTip().isEmpty()) out << described(label, text) + QStringLiteral(": cut with \u2026 but no tip");
        return;
    }
    const QFontMetrics metrics(label.font());
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        if (needed > label.height() + 1)
            out << described(label, text) + QStringLiteral(": wraps to %1 px in a %2 px box").arg(needed).arg(label.height());
        return;
    }
    int widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    if (richText(label)) {
        // Rich text keeps its own margins: measured as Qt lays it out.
        QTextDocument doc;
        doc.setDefaultFont(label.font());
        doc.setDocumentMargin(0);
        doc.setHtml(label.text());
        widest = int(doc.idealWidth());
    }
    if (widest > box.width() + 1)
        out << described(label, text) + QStringLiteral(": needs %1 px, has %2").arg(widest).arg(box.width());
}

void checkButton(const QAbstractButton& button, QStringList& out) {
    if (button.text().trimmed().isEmpty()) return;
    // A button whose title goes on to further lines is as tall as they are.
    if (button.hasHeightForWidth() && button.sizeHint().width() > button.width()) {
        const int tall = button.heightForWidth(button.width());
        if (tall > button.height() + 1)
            out << described(button, button.text()) + QStringLiteral(": wraps to %1 px in a %2 px box").arg(tall).arg(button.height());
        return;
    }
    // The kit's buttons that give way end their title in "…" and are read whole
    // from their tip, as do the views' own buttons that say so ("givesWay"):
    // the title as read, an "&" doubled to show it read as one.
    const bool givesWay = qobject_cast<const KitButton*>(&button) || qobject_cast<const LinkButton*>(&button) ||
                          button.property("givesWay").toBool();
    if (givesWay && button.sizeHint().width() > button.width()) {
        if (button.toolTip() != Look::plainTip(Texts::readTitle(button.text())))
            out << described(button, button.text()) + QStringLiteral(": cut with \u2026 but no tip");
        return;
    }
    // The button's own wish for its title, icon and padding.
    const int needed = button.sizeHint().width();
    if (needed > button.width() + 1)
        out << described(button, button.text()) + QStringLiteral(": needs %1 px, has %2").arg(needed).arg(button.width());
}

// A widget a layout places, the grid cell it was put in and the item of that
// cell it is part of (none outside a grid): the items of one cell of a grid
// are laid over each other on purpose.
struct Placed {
    const QWidget* widget;
    const void* cell = nullptr;
    const void* item = nullptr;
};

// The widgets a layout places, through its nested layouts; a stacked layout
// shows one at a time, so its widgets are left out.
void placedBy(const QLayout& layout, QList<Placed>& out, const void* cell = nullptr, const void* cellItem = nullptr) {
    if (qobject_cast<const QStackedLayout*>(&layout)) return;
    const auto* grid = qobject_cast<const QGridLayout*>(&layout);
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        const void* inCell = cell;
        const void* ofItem = cellItem;
        if (grid) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            inCell = grid->itemAtPosition(row, column);
            ofItem = item;
        }
        if (item->widget()) out << Placed{item->widget(), inCell, ofItem};
        else if (item->layout()) placedBy(*item->layout(), out, inCell, ofItem);
    }
}

// Two widgets that the parent's layout places side by side, overlapping.
void checkSiblings(const QWidget& parent, QStringList& out) {
    if (!parent.layout()) return;
    QList<Placed> placed;
    placedBy(*parent.layout(), placed);
    placed.removeIf([&parent](const Placed& p) {
        const QWidget* w = p.widget;
        return w->isWindow() || !w->isVisibleTo(&parent) || w->width() <= 0 || w->height() <= 0;
    });
    for (int i = 0; i < placed.size(); ++i) {
        for (int j = i + 1; j < placed.size(); ++j) {
            if (placed[i].cell && placed[i].cell == placed[j].cell && placed[i].item != placed[j].item) continue;
            const QRect both = placed[i].widget->geometry() & placed[j].widget->geometry();
            if (both.width() > 1 && both.height() > 1)
                out << described(*placed[i].widget) + QStringLiteral(" overlaps ") + described(*placed[j].widget);
        }
    }
}

void walk(const QWidget& top, const QWidget& w, QStringList& out) {
    if (const auto* label = qobject_cast<const QLabel*>(&w)) checkLabel(*label, out);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) checkButton(*button, out);
    checkSiblings(w, out);
    for (const QObject* child : w.children()) {
        const auto* c = qobject_cast<const QWidget*>(child);
        if (c && !c->isWindow() && c->isVisibleTo(&top)) walk(top, *c, out);
    }
}

}  // namespace

QStringList problems(const QWidget& top) {
    QStringList out;
    walk(top, top, out);
    return out;
}

}  // namespace LayoutCheck
