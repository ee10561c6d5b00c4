/*
 * Paints the three kinds of sidebar row (heading, plain text, drive) from the roles SidebarItems
 * answers, and gives the tips for drive rows. A drive row is filled from both ends: the icon at
 * the left, then the eject button, the indicator and the "Not read yet" note from the right edge
 * inwards, with the name in what remains. ejectRect() and nameRect() hold that geometry for
 * painting and tips alike, so a tip appears over the thing it describes. The delegate keeps no
 * state of its own between rows.
 */
#include "VeskarUI/MainWindow/SidebarDelegate.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include "Common/Text.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/Backups/BackupRing.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/MainWindow/SidebarItems.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

using SidebarRoles::RowKind;

// An 18 px square, 8 px in from the row's right edge and centred on its height. QRect::right() is
// the last pixel inside, hence the + 1: a row from 0 with width 196 has right() 195, so the button
// starts at 170 and ends at 187, with 8 px left over.
QRect SidebarDelegate::ejectRect(const QRect& row) {
    return QRect(row.right() - 8 - 18 + 1, row.center().y() - 9, 18, 18);
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto kind = static_cast<RowKind>(index.data(SidebarRoles::kind).toInt());
    return QSize(180, kind == RowKind::heading ? 26 : 28);
}

namespace {

// The keyboard on a heading or a text row (which is never selected) shows as a ring.
void keyboardRing(QPainter& p, const QStyleOptionViewItem& option) {
    // The pen is 1.5 wide and reaches 0.75 to either side of its path, so the insets of 4.75 and
    // 1.75 put the ring's outer edge at 4 and 1, the same bounds as a selected drive's fill.
    if (!(option.state & QStyle::State_HasFocus)) return;
    p.setPen(QPen(Look::systemBlue(option.palette), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(option.rect).adjusted(4.75, 1.75, -4.75, -1.75), 6, 6);
}

}  // namespace

void SidebarDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view uses one painter for many rows, so the pen, brush, font and hints set here are put
    // back at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = option.palette;
    const QRect r = option.rect.adjusted(8, 0, -8, 0);
    const auto kind = static_cast<RowKind>(index.data(SidebarRoles::kind).toInt());
    if (kind == RowKind::heading) {
        // A section without a key, "Plugged in", can't fold and gets no chevron. Its title keeps
        // the same indent, so all headings line up.
        const bool folds = !index.data(SidebarRoles::sectionKey).toString().isEmpty();
        if (folds) {
            p->save();
            const QPointF c(r.left() + 4.5, r.center().y() + 1);
            // The origin moves to the chevron's middle and the 8 px picture is drawn from (-4,
            // -4), so the quarter turn for an open section spins it in place, from pointing right
            // to pointing down. The inner save and restore keep the title from turning with it.
            p->translate(c);
            if (index.data(SidebarRoles::open).toBool()) p->rotate(90);
            const QPixmap chevron = Look::tinted(QStringLiteral("chevron.right"), Look::ink(pal, Look::secondary), 8, p->device()->devicePixelRatioF());
            p->drawPixmap(QPointF(-4, -4), chevron);
            p->restore();
        }
        p->setFont(Look::font(11, QFont::DemiBold));
        p->setPen(Look::ink(pal, Look::secondary));
        p->drawText(r.adjusted(9 + 5, 2, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        keyboardRing(*p, option);
    } else if (kind == RowKind::text) {
        p->setFont(Look::font(13));
        p->setPen(Look::ink(pal, Look::tertiary));
        p->drawText(r.adjusted(22, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        keyboardRing(*p, option);
    } else {
        const auto f = index.data(SidebarRoles::facts).value<DriveRowFacts>();
        if (option.state & QStyle::State_Selected) {
            p->setPen(Qt::NoPen);
            QColor sel = Look::systemBlue(pal);
            // The fill is strong while the list has the keyboard and faint otherwise. Only the
            // strong one calls for white text and symbols, which is why onBlue below asks for both
            // states.
            sel.setAlphaF(option.state & QStyle::State_HasFocus ? 0.9f : 0.25f);
            p->setBrush(sel);
            p->drawRoundedRect(QRectF(option.rect.adjusted(4, 1, -4, -1)), 6, 6);
        }
        const bool onBlue = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus);
        const QColor text = onBlue ? QColor(Qt::white) : Look::ink(pal, f.dimmed ? Look::secondary : 1.0);
        int x = r.left() + 2;
        p->drawPixmap(QPointF(x + 1, r.center().y() - 7), Look::tinted(f.symbol, onBlue ? QColor(Qt::white) : Look::ink(pal, Look::secondary), 14, p->device()->devicePixelRatioF()));
        x += 16 + 6;
        // The right edge still free. Each part drawn from here on moves it left by its own width
        // and a gap, and nameRect() repeats the same steps without drawing: a width or gap changed
        // in one must be changed in the other, or the name runs into its neighbours.
        int right = r.right();
        if (f.eject) {
            const QRect e = ejectRect(option.rect);
            p->drawPixmap(QPointF(e.left() + 4, e.top() + 4), Look::tinted(QStringLiteral("eject"), onBlue ? QColor(Qt::white) : Look::ink(pal, Look::secondary), 10, p->device()->devicePixelRatioF()));
            right = e.left() - 6;
        }
        if (f.indicator == DriveRowFacts::Indicator::backup) {
            BackupRing::paint(*p, QRectF(right - 12, r.center().y() - 6, 12, 12), pal, f.backupDone);
            right -= 12 + 6;
        } else if (f.indicator == DriveRowFacts::Indicator::busy) {
            Spinner::paint(*p, QRectF(right - 12, r.center().y() - 6, 12, 12), pal, Spinner::angleNow());
            right -= 12 + 6;
        } else if (f.indicator == DriveRowFacts::Indicator::dot) {
            p->setPen(Qt::NoPen);
            p->setBrush(StatusDot::colour(f.status, pal));
            p->drawEllipse(QRectF(right - 7, r.center().y() - 3.5, 7, 7));
            right -= 7 + 6;
        }
        if (f.notReadYet) {
            p->setFont(Look::font(11));
            p->setPen(onBlue ? QColor(Qt::white) : Look::ink(pal, Look::tertiary));
            const QString nr = QStringLiteral("Not read yet");
            const int w = QFontMetrics(p->font()).horizontalAdvance(nr);
            p->drawText(QRect(right - w, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignRight, nr);
            right -= w + 4;
        }
        p->setFont(Look::font(13));
        p->setPen(text);
        // Elided to the same box that helpEvent() measures against, so the full name is offered as
        // a tip when it was cut here.
        const QRect nameBox = nameRect(option.rect, f);
        p->drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    QFontMetrics(p->font()).elidedText(shownName(f), Qt::ElideRight, nameBox.width()));
    }
    p->restore();
}

// A name read from a volume may hold line breaks or marks that turn the text
// around: the row shows it on its one line, as it is stored.
QString SidebarDelegate::shownName(const DriveRowFacts& f) { return Text::oneLine(f.name); }

// For a row from 0 with width 196, an eject button and a backup ring, the name starts at 8 + 2 +
// 16 + 6 = 32. The right edge goes from 170 - 6 = 164 to 146 after the ring, and with 4 px of air
// the width is 146 - 4 - 32 = 110.
QRect SidebarDelegate::nameRect(const QRect& row, const DriveRowFacts& f) {
    const QRect r = row.adjusted(8, 0, -8, 0);
    const int x = r.left() + 2 + 16 + 6;
    int right = f.eject ? ejectRect(row).left() - 6 : r.right();
    switch (f.indicator) {
    case DriveRowFacts::Indicator::backup:
    case DriveRowFacts::Indicator::busy: right -= 12 + 6; break;
    case DriveRowFacts::Indicator::dot: right -= 7 + 6; break;
    case DriveRowFacts::Indicator::none: break;
    }
    if (f.notReadYet) right -= QFontMetrics(Look::font(11)).horizontalAdvance(QStringLiteral("Not read yet")) + 4;
    // In a row too narrow for its parts the width stops at 0 rather than going negative.
    return QRect(x, r.top(), std::max(0, right - 4 - x), r.height());
}

// The eject button is tried before the name, since it has a tip of its own. Drive rows are
// answered in full here; headings and text rows go to the base class, which shows the model's tool
// tip role.
bool SidebarDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    if (static_cast<RowKind>(index.data(SidebarRoles::kind).toInt()) == RowKind::drive) {
        const auto f = index.data(SidebarRoles::facts).value<DriveRowFacts>();
        if (f.eject && ejectRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), Look::plainTip(QStringLiteral("Eject ") + f.name), view);
            return true;
        }
        // A name cut with "…" is given whole as the row's tip.
        if (QFontMetrics(Look::font(13)).horizontalAdvance(shownName(f)) > nameRect(option.rect, f).width()) {
            QToolTip::showText(event->globalPos(), Look::plainTip(f.name), view);
            return true;
        }
        // Nothing to tell at this spot, so a tip left from another row or from the button is taken
        // down.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
