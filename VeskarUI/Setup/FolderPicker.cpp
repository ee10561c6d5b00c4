/*
 * Shows one folder level of the set-up record and sends clicks and keys back to the model as calls
 * to browse, pick or switch year folders. present() refreshes the path bar, list and footer in
 * turn. The first two remember what they were built from and are rebuilt only when that changes,
 * so keyboard focus, the ring and the scroll position survive other updates. The ring is the
 * picker's own state and is separate from the picked row, which comes from the record. Keys reach
 * the list through an event filter, since list_ is a plain widget.
 */
#include "VeskarUI/Setup/FolderPicker.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/Setup/PickerRow.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int barHeight = 30;
constexpr int listHeight = 124;

}  // namespace

FolderPicker::FolderPicker(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("folderPicker"));
    // Clicks inside the picker never reach the card around it.
    setAttribute(Qt::WA_NoMousePropagation);

    pathBar_ = new QWidget(this);
    pathBar_->setObjectName(QStringLiteral("pathBar"));
    pathBar_->setFixedHeight(barHeight);
    pathRow_ = new QHBoxLayout(pathBar_);
    pathRow_->setContentsMargins(10, 0, 10, 0);
    pathRow_->setSpacing(4);
    back_ = new QToolButton(pathBar_);
    back_->setObjectName(QStringLiteral("pickerBack"));
    back_->setAutoRaise(true);
    back_->setFixedSize(20, 22);
    back_->setToolTip(QStringLiteral("Back"));
    back_->setAccessibleName(QStringLiteral("Back"));
    back_->setFocusPolicy(Qt::StrongFocus);
    connect(back_, &QToolButton::clicked, this, [this] { up(); });
    pathRow_->addWidget(back_);
    pathRow_->addStretch(1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pickerScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFixedHeight(listHeight);
    // The list inside takes the focus instead, so the area is a single Tab stop and the arrows
    // move the ring rather than scroll.
    scroll_->setFocusPolicy(Qt::NoFocus);
    list_ = new QWidget(scroll_);
    list_->setObjectName(QStringLiteral("pickerList"));
    list_->setFocusPolicy(Qt::StrongFocus);
    list_->setAccessibleName(QStringLiteral("Folders"));
    list_->installEventFilter(this);
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    // This stretch stays last and holds short lists at the top; presentList inserts everything
    // before it.
    listColumn_->addStretch(1);
    scroll_->setWidget(list_);
    QPalette base = scroll_->viewport()->palette();
    base.setColor(QPalette::Window, palette().color(QPalette::Base));
    scroll_->viewport()->setPalette(base);
    scroll_->viewport()->setAutoFillBackground(true);
    // Has to follow setWidget, which turns the list's background filling on. Off again, the list
    // lets the viewport's colour show through.
    list_->setAutoFillBackground(false);

    footerBar_ = new QWidget(this);
    footerBar_->setObjectName(QStringLiteral("pickerFooter"));
    footerBar_->setMinimumHeight(barHeight);
    // Where projects go on one line, the year toggle under it: side by side
    // they need more than the page's column, and neither text can wrap.
    auto* footer = new QVBoxLayout(footerBar_);
    footer->setContentsMargins(10, 6, 10, 6);
    footer->setSpacing(2);
    auto* where = new QHBoxLayout;
    where->setSpacing(0);
    footerLead_ = plainLabel(QString(), Look::font(12), Look::secondary, footerBar_);
    footerLead_->setObjectName(QStringLiteral("footerLead"));
    footerBold_ = limitedLabel(1, Look::font(12, QFont::DemiBold), 1.0, footerBar_);
    footerBold_->setObjectName(QStringLiteral("footerPath"));
    year_ = new QCheckBox(footerBar_);
    year_->setObjectName(QStringLiteral("yearToggle"));
    year_->setFont(Look::font(12));
    // Listens to clicked, not toggled: setChecked in presentFooter also emits toggled, and that
    // would send the record's own value back to the model.
    connect(year_, &QCheckBox::clicked, this, [this](bool on) { model_.setup().setupYearFolders(on); });
    // A long path is cut at the right, ending in "…", rather than widening the page.
    footerBold_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    where->addWidget(footerLead_);
    where->addWidget(footerBold_, 1);
    footer->addLayout(where);
    footer->addWidget(year_);

    auto* column = new QVBoxLayout(this);
    // One pixel on each side is left free for the edge drawn in paintEvent.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(pathBar_);
    column->addWidget(divider(this, 0.1));
    column->addWidget(scroll_);
    column->addWidget(divider(this, 0.1));
    column->addWidget(footerBar_);
}

// presentPath has to come first: it reads built_, which presentList sets, and so builds its crumbs
// on the first call whatever the record holds.
void FolderPicker::present(const AppModel::FolderSetup& f, bool plugged) {
    presentPath(f);
    presentList(f, plugged);
    presentFooter(f);
}

void FolderPicker::presentPath(const AppModel::FolderSetup& f) {
    const bool top = f.browse.isEmpty();
    back_->setEnabled(!top);
    // Made again on every call, even when the crumbs stay, because it depends on the palette and
    // the screen's pixel ratio as well as on the record.
    back_->setIcon(QIcon(Look::tinted(QStringLiteral("chevron.left"),
                                      top ? Look::ink(palette(), Look::secondary * 0.4) : Look::systemBlue(palette()),
                                      11, devicePixelRatioF())));
    if (built_ && crumbsFor_ == f.browse && name_ == f.name) return;
    crumbsFor_ = f.browse;
    name_ = f.name;
    // The click that led here may have come from one of these crumbs, so they are deleted later
    // rather than under their own signal. Until then they are hidden, and without a name a search
    // for "crumb" finds just the new ones.
    for (QWidget* w : crumbs_) {
        w->setObjectName(QString());
        w->hide();
        w->deleteLater();
    }
    crumbs_.clear();
    // Index 0 is the Back button. New crumbs go in from 1 on, ahead of any old ones still waiting
    // to be deleted.
    int at = 1;
    const auto link = [&](const QString& title, const QStringList& path) {
        auto* button = new LinkButton(Texts::titleText(title), 12, pathBar_);
        button->setObjectName(QStringLiteral("crumb"));
        // Deep in folders with long names the bar is shared: a name that does
        // not fit is cut with "…" (and read whole from its tip), never pushing
        // the bar past the page. The drive and the folder shown keep the
        // most of their names, the folders between them the least.
        const bool ends = path.isEmpty() || path.size() == f.browse.size();
        // With an average character of 7 px an end crumb keeps at least 16 * 7 + 4 = 116 px and a
        // middle one 4 * 7 + 4 = 32 px. A name shorter than that keeps just its own width.
        const int least = button->fontMetrics().averageCharWidth() * (ends ? 16 : 4) + 4;
        button->setMinimumWidth(std::min(button->sizeHint().width(), least));
        // The path is captured by value, since the record it was cut from may be replaced before
        // the click.
        connect(button, &QAbstractButton::clicked, this, [this, path] { model_.setup().setupBrowse(path); });
        pathRow_->insertWidget(at++, button);
        crumbs_.push_back(button);
    };
    link(f.name, {});
    for (qsizetype i = 0; i < f.browse.size(); ++i) {
        QLabel* arrow = plainLabel(QStringLiteral("\u203A"), Look::font(12), Look::tertiary, pathBar_);
        pathRow_->insertWidget(at++, arrow);
        crumbs_.push_back(arrow);
        // Each crumb leads to the path up to and including itself. For a browse path of Work,
        // Clients the drive links to the empty path, Work to {Work} and Clients to {Work,
        // Clients}.
        link(f.browse[i], f.browse.mid(0, i + 1));
    }
}

void FolderPicker::presentList(const AppModel::FolderSetup& f, bool plugged) {
    const WizardTexts::PickerList kind = WizardTexts::pickerList(f, plugged);
    const bool same = built_ && listKind_ == static_cast<int>(kind) && browse_ == f.browse && folders_ == f.folders &&
                      (kind != WizardTexts::PickerList::unplugged || name_ == f.name);
    built_ = true;
    if (!same) {
        listKind_ = static_cast<int>(kind);
        browse_ = f.browse;
        folders_ = f.folders;
        // Rows are also deleted late, as a row's own signal may have caused this rebuild. rows_ is
        // cleared along with listed_, or it would keep pointers to dying widgets.
        for (QWidget* w : listed_) {
            w->setObjectName(QString());
            w->hide();
            w->deleteLater();
        }
        listed_.clear();
        rows_.clear();
        int at = 0;
        const auto add = [&](QWidget* w) {
            listColumn_->insertWidget(at++, w);
            listed_.push_back(w);
        };
        switch (kind) {
        case WizardTexts::PickerList::rows:
            // f.folders is read without a check, so this kind must be given only when the folders
            // have been listed.
            for (const SetupFolders::Entry& entry : *f.folders) {
                auto* row = new PickerRow(entry, list_);
                connect(row, &PickerRow::pick, this, [this, row] { pickRow(row, false); });
                connect(row, &PickerRow::pickAndOpen, this, [this, row] { pickRow(row, true); });
                // browse_ is read at the click, not captured. It still fits the row, because
                // browse_ and the rows are replaced together.
                connect(row, &PickerRow::open, this, [this, row] {
                    model_.setup().setupBrowse(QStringList(browse_) << row->entry().name);
                });
                add(row);
                rows_.push_back(row);
                add(divider(list_, 0.12 * 0.5));
            }
            break;
        case WizardTexts::PickerList::loading: {
            auto* box = new QWidget(list_);
            box->setObjectName(QStringLiteral("pickerLoading"));
            auto* line = new QHBoxLayout(box);
            line->setContentsMargins(12, 12, 12, 12);
            line->addWidget(new Spinner(16, box));
            line->addStretch(1);
            add(box);
            break;
        }
        case WizardTexts::PickerList::empty:
        case WizardTexts::PickerList::unplugged: {
            QLabel* text = plainLabel(WizardTexts::pickerMessage(f, kind), Look::font(12.5), Look::secondary, list_);
            text->setObjectName(QStringLiteral("pickerMessage"));
            text->setWordWrap(true);
            text->setContentsMargins(12, 12, 12, 12);
            add(text);
            break;
        }
        }
        // Children added to a parent that is already visible stay hidden until they are shown.
        for (QWidget* w : listed_) w->show();
        ring_ = -1;
    }
    int picked = -1;
    // Runs even when the list was kept, since a pick changes the record without changing the
    // folders.
    for (size_t i = 0; i < rows_.size(); ++i) {
        const bool on = WizardTexts::rowPicked(f, rows_[i]->entry().name);
        rows_[i]->setPicked(on);
        if (on) picked = static_cast<int>(i);
    }
    // A new list starts the ring on the picked row, else on the first, or at -1 with no rows. A
    // kept list leaves the ring where the keyboard put it.
    if (!same) setRing(picked >= 0 ? picked : rows_.empty() ? -1 : 0);
}

void FolderPicker::presentFooter(const AppModel::FolderSetup& f) {
    const WizardTexts::PickerFooter footer = WizardTexts::pickerFooter(f);
    footerLead_->setText(footer.lead);
    footerBold_->setText(footer.bold);
    footerBold_->setVisible(!footer.bold.isEmpty());
    const std::optional<QString> year = WizardTexts::yearToggleName(f);
    year_->setVisible(year.has_value());
    if (year) {
        const QString text = Texts::titleText(WizardTexts::yearToggleText(*year));
        if (year_->text() != text) year_->setText(text);
        year_->setChecked(f.yearFolders);
    }
}

// The path is worked out before the model is called, so opening does not depend on the row or on
// browse_ still being the same after the pick.
void FolderPicker::pickRow(PickerRow* row, bool open) {
    const QStringList path = QStringList(browse_) << row->entry().name;
    const auto at = std::find(rows_.begin(), rows_.end(), row);
    if (at != rows_.end()) setRing(static_cast<int>(at - rows_.begin()));
    model_.setup().setupPick(path);
    if (open) model_.setup().setupBrowse(path);
}

// Drops the last folder, so {Work, Clients} becomes {Work}. At the top of the drive there is
// nothing to drop and the model is not called.
void FolderPicker::up() {
    if (crumbsFor_.isEmpty()) return;
    model_.setup().setupBrowse(crumbsFor_.mid(0, crumbsFor_.size() - 1));
}

// An index past the end becomes the last row, and with no rows that gives -1, meaning no ring. The
// ring is drawn only while the list has focus, but its place is kept without it.
void FolderPicker::setRing(int index) {
    if (index >= static_cast<int>(rows_.size())) index = static_cast<int>(rows_.size()) - 1;
    ring_ = index;
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setRinged(static_cast<int>(i) == ring_ && list_->hasFocus());
    if (ring_ >= 0) scroll_->ensureWidgetVisible(rows_[static_cast<size_t>(ring_)], 0, 0);
}

// Returns true for each key the list owns, even when there is nothing to do, so that Return on an
// empty list does not travel on to the page around it.
bool FolderPicker::key(int key, Qt::KeyboardModifiers mods) {
    const int n = static_cast<int>(rows_.size());
    if (key == Qt::Key_Up && (mods & Qt::ControlModifier)) {
        up();
        return true;
    }
    switch (key) {
    case Qt::Key_Down:
        // Stops at the ends instead of wrapping: with 5 rows, Down on index 4 stays at 4. From -1
        // it goes to 0.
        if (n > 0) setRing(std::min(ring_ + 1, n - 1));
        return true;
    case Qt::Key_Up:
        if (n > 0) setRing(std::max(ring_ - 1, 0));
        return true;
    case Qt::Key_Home:
        if (n > 0) setRing(0);
        return true;
    case Qt::Key_End:
        if (n > 0) setRing(n - 1);
        return true;
    case Qt::Key_Space:
        // Reserved folders can hold the ring but are not picked by Space.
        if (ring_ >= 0 && ring_ < n && !rows_[static_cast<size_t>(ring_)]->entry().reserved)
            pickRow(rows_[static_cast<size_t>(ring_)], false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ring_ >= 0 && ring_ < n && rows_[static_cast<size_t>(ring_)]->opens())
            model_.setup().setupBrowse(QStringList(browse_) << rows_[static_cast<size_t>(ring_)]->entry().name);
        return true;
    default: return false;
    }
}

bool FolderPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_) {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // The list keeps Return, Space, the arrows and Ctrl+Up from the window's shortcuts.
            auto* k = static_cast<QKeyEvent*>(event);
            const int code = k->key();
            if (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space || code == Qt::Key_Up ||
                code == Qt::Key_Down || code == Qt::Key_Home || code == Qt::Key_End) {
                // Accepting the override makes Qt deliver the key as an ordinary KeyPress, handled
                // below. Modifiers are not looked at, which is how Ctrl+Up is covered too.
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            if (key(k->key(), k->modifiers())) return true;
            break;
        }
        case QEvent::FocusIn:
        // The index stays the same; the call redraws the ring for the new focus state.
        case QEvent::FocusOut: setRing(ring_); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FolderPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // The bar fills are plain rectangles, and the clip keeps them out of the rounded corners. It
    // also cuts the footer's fill, which is given more height than is left below it.
    p.setClipPath(shape);
    p.fillRect(rect(), palette().color(QPalette::Base));
    // QRect::bottom() is top + height - 1. With the bar at y 1 and 30 px high it is 30, so the
    // fill is 31 px high and includes the margin row above the bar.
    p.fillRect(QRect(0, 0, width(), pathBar_->geometry().bottom() + 1), Look::tileFill(palette()));
    p.fillRect(QRect(0, footerBar_->geometry().top(), width(), height()), Look::tileFill(palette()));
    // Half of the edge's stroke lies outside the shape, so the clip must be off before it is
    // drawn.
    p.setClipping(false);
    p.setPen(QPen(Look::ink(palette(), 0.1), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}
