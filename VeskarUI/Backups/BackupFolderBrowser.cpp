#include "VeskarUI/Backups/BackupFolderBrowser.h"

#include "Common/StatusWords.h"
#include "Common/Tasks.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupPick.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/ShootSheets/SheetBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QShortcut>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

QStringList pieces(const QString& folder) { return folder.split(u'/', Qt::SkipEmptyParts); }

// The ink is taken from the palette around the bar (`around`): while a new
// appearance spreads down, the widget's own may still be the old one.
void ink(QWidget* w, const QPalette& around, double opacity) {
    QPalette pal = w->palette();
    const QColor c = Look::ink(around, opacity);
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// The list of subfolders: Return opens the current one and is not passed on.
class FolderList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
            emit itemClicked(currentItem());
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

// A row of the list: the folder symbol, the name on one line and a chevron at the trailing edge.
class FolderRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        o.rect.adjust(0, 0, -16, 0);
        QStyledItemDelegate::paint(p, o, index);
        const QPixmap chevron = Look::tinted(QStringLiteral("chevron.right"), Look::ink(option.palette, Look::secondary), 9,
                                             p->device()->devicePixelRatioF());
        p->drawPixmap(option.rect.right() - 14, option.rect.center().y() - 4, chevron);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(16, 8);
    }
};

// A crumb of the path bar: its name whole, or cut with "…" to the width the
// bar gives it (whole in its tip).
class Crumb : public QToolButton {
public:
    Crumb(const QString& name, const QFont& font, QWidget* parent) : QToolButton(parent), name_(name) {
        setFont(font);
        setAutoRaise(true);
        setText(Texts::titleText(name));
        setAccessibleName(name);
        whole_ = QToolButton::sizeHint().width();
        frame_ = whole_ - fontMetrics().horizontalAdvance(name);
    }
    int wholeWidth() const { return whole_; }
    void fit(int width) {
        const QString shown = width >= whole_ ? name_ : fontMetrics().elidedText(name_, Qt::ElideRight, width - frame_);
        setText(Texts::titleText(shown));
        setToolTip(shown == name_ ? QString() : Look::plainTip(name_));
    }

private:
    QString name_;
    int whole_ = 0;
    int frame_ = 0;
};

}  // namespace

BackupFolderBrowser::BackupFolderBrowser(AppModel& model, const QString& backup, const QString& folder, QWidget* parent)
    : QWidget(parent), model_(model), backup_(backup), folder_(folder) {
    setObjectName(QStringLiteral("backupFolderBrowser"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("browserBar"));
    barRow_ = new QHBoxLayout(bar_);
    barRow_->setContentsMargins(0, 0, 0, 0);
    barRow_->setSpacing(4);
    column->addWidget(bar_);

    auto* box = new SheetBox(120, false, this);
    box->setObjectName(QStringLiteral("folderBox"));
    box->controlsInside();
    box->column()->setContentsMargins(0, 0, 0, 0);
    box->column()->setSpacing(0);
    auto* holder = new QWidget(box->content());
    stack_ = new QStackedLayout(holder);
    list_ = new FolderList(holder);
    list_->setObjectName(QStringLiteral("folderList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFont(Look::font(12));
    list_->setItemDelegate(new FolderRowDelegate(list_));
    list_->setIconSize({14, 14});
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setAccessibleName(QStringLiteral("Folders"));
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    list_->setFixedHeight(118);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        go(folder_.isEmpty() ? item->text() : folder_ + u'/' + item->text());
    });
    // A folder name with no space in it breaks where the line ends, here and in the caption.
    empty_ = wrappingLabel({}, Look::font(11), Look::secondary, holder);
    empty_->setObjectName(QStringLiteral("emptyText"));
    empty_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    empty_->setContentsMargins(6, 6, 6, 6);
    stack_->addWidget(list_);
    stack_->addWidget(empty_);
    box->column()->addWidget(holder);
    column->addWidget(box);

    caption_ = wrappingLabel({}, Look::font(11), Look::secondary, this);
    caption_->setObjectName(QStringLiteral("caption"));
    column->addWidget(caption_);

    auto* up = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), this);
    up->setContext(Qt::WidgetWithChildrenShortcut);
    connect(up, &QShortcut::activated, this, [this] {
        QStringList p = pieces(folder_);
        if (p.isEmpty()) return;
        p.removeLast();
        go(p.join(u'/'));
    });

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (f == AppModel::Field::mounts || f == AppModel::Field::drives) redraw();
    });
    redraw();
}

QString BackupFolderBrowser::driveName() const { return BackupPick::shownName(model_, backup_); }

QString BackupFolderBrowser::mount() const {
    const QString* m = pluggedValue(model_.plugged(backup_), &DriveSession::mount);
    return m ? *m : QString();
}

QString BackupFolderBrowser::currentKey() const { return folder_ + u'|' + mount(); }

void BackupFolderBrowser::setFolder(const QString& folder) {
    if (folder == folder_) return;
    folder_ = folder;
    redraw();
}

void BackupFolderBrowser::go(const QString& folder) {
    if (folder == folder_) return;
    folder_ = folder;
    redraw();
    emit folderChanged(folder_);
}

void BackupFolderBrowser::redraw() {
    rebuildBar();
    const QStringList p = pieces(folder_);
    caption_->setText(p.isEmpty() ? QStringLiteral("Click a folder to go into it; backups go in the one you're in.")
                                  : QStringLiteral("Backups go in ") + Summary::openQuote + p.last() +
                                        Summary::closeQuote + QStringLiteral(". Click a folder inside to go deeper."));
    relist();
    showSubs();
}

namespace {

// The bar's buttons in the order Tab reaches them: "Back", then the crumbs.
std::vector<QToolButton*> barButtons(QHBoxLayout* row) {
    std::vector<QToolButton*> out;
    for (int i = 0; i < row->count(); ++i) {
        if (auto* b = qobject_cast<QToolButton*>(row->itemAt(i)->widget())) out.push_back(b);
    }
    return out;
}

}  // namespace

void BackupFolderBrowser::rebuildBar() {
    // The button the keyboard is on, by its place in the bar: it goes with the
    // old bar (and, hidden first, would pass the focus on to what comes next,
    // the sheet's Cancel, say), so the new bar's button at that place takes it.
    std::optional<size_t> focusedAt;
    if (QWidget* f = QApplication::focusWidget(); f && bar_->isAncestorOf(f)) {
        const std::vector<QToolButton*> old = barButtons(barRow_);
        if (const auto at = std::find(old.begin(), old.end(), f); at != old.end()) focusedAt = size_t(at - old.begin());
    }
    while (QLayoutItem* item = barRow_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const QStringList p = pieces(folder_);
    const QFont font = Look::font(11, QFont::Medium);
    auto* back = new QToolButton(bar_);
    back->setObjectName(QStringLiteral("back"));
    back->setAutoRaise(true);
    back->setIcon(QIcon(Look::tinted(QStringLiteral("chevron.left"), Look::ink(palette()), 11, devicePixelRatioF())));
    back->setToolTip(QStringLiteral("Back"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setEnabled(!p.isEmpty());
    connect(back, &QToolButton::clicked, this, [this, p] { go(p.mid(0, p.size() - 1).join(u'/')); });
    barRow_->addWidget(back);

    auto crumb = [&](const QString& name, const QString& target, bool primary) {
        auto* b = new Crumb(name, font, bar_);
        b->setObjectName(QStringLiteral("crumb"));
        ink(b, palette(), primary ? 1.0 : Look::secondary);
        connect(b, &QToolButton::clicked, this, [this, target] { go(target); });
        barRow_->addWidget(b);
    };
    crumb(driveName(), QString(), p.isEmpty());
    for (qsizetype i = 0; i < p.size(); ++i) {
        auto* chevron = new QLabel(bar_);
        chevron->setPixmap(Look::tinted(QStringLiteral("chevron.right"), Look::ink(palette(), Look::secondary), 9,
                                        devicePixelRatioF()));
        barRow_->addWidget(chevron);
        crumb(p[i], p.mid(0, i + 1).join(u'/'), i == p.size() - 1);
    }
    barRow_->addStretch(1);
    fitCrumbs();
    // Shown now, not on the next turn of the event loop: a click may follow at once.
    for (QWidget* w : bar_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (barRow_->indexOf(w) >= 0) w->setVisible(true);
    }
    if (!focusedAt) return;
    // "Back" at the drive's top goes nowhere: the first button after it takes the focus then.
    const std::vector<QToolButton*> buttons = barButtons(barRow_);
    for (size_t i = std::min(*focusedAt, buttons.size() - 1); i < buttons.size(); ++i) {
        if (buttons[i]->isEnabled()) return buttons[i]->setFocus(Qt::OtherFocusReason);
    }
}

void BackupFolderBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitCrumbs();
}

void BackupFolderBrowser::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    // The desktop's appearance changed while the browser shows: the crumbs'
    // inks and the symbols are taken again from the palette around them.
    rebuildBar();
    showSubs();
}

void BackupFolderBrowser::fitCrumbs() {
    // The bar's width less what is not a crumb; the crumbs share the rest, the
    // short ones whole and the long ones cut to one width.
    std::vector<Crumb*> crumbs;
    int room = width();
    for (int i = 0; i < barRow_->count(); ++i) {
        QWidget* w = barRow_->itemAt(i)->widget();
        if (!w) continue;
        if (auto* c = dynamic_cast<Crumb*>(w)) crumbs.push_back(c);
        else room -= w->sizeHint().width();
        if (i > 0) room -= barRow_->spacing();
    }
    if (crumbs.empty()) return;
    std::vector<int> wholes;
    for (Crumb* c : crumbs) wholes.push_back(c->wholeWidth());
    std::sort(wholes.begin(), wholes.end());
    int cap = wholes.back();
    int left = room;
    for (size_t i = 0; i < wholes.size(); ++i) {
        const int share = left / int(wholes.size() - i);
        if (wholes[i] > share) {
            cap = share;
            break;
        }
        left -= wholes[i];
    }
    for (Crumb* c : crumbs) c->fit(std::max(cap, 24));
}

void BackupFolderBrowser::showSubs() {
    const QStringList p = pieces(folder_);
    // The rows are made again (the drives read again, the appearance changed):
    // the keyboard stays on the folder it was on while it is still listed.
    const QString current = list_->currentItem() ? list_->currentItem()->text() : QString();
    list_->clear();
    QIcon icon(Look::tinted(QStringLiteral("folder.fill"),
                            [&] {
                                QColor c = Look::systemBlue(palette());
                                c.setAlphaF(0.8f);
                                return c;
                            }(),
                            14, devicePixelRatioF()));
    // On the picked row's blue the symbol takes the picked text's colour, as the name does.
    icon.addPixmap(Look::tinted(QStringLiteral("folder.fill"), palette().color(QPalette::HighlightedText), 14,
                                devicePixelRatioF()),
                   QIcon::Selected);
    for (const QString& name : subs_) new QListWidgetItem(icon, name, list_);
    if (!subs_.isEmpty()) list_->setCurrentRow(std::max(0, static_cast<int>(subs_.indexOf(current))));
    const QString inside = Summary::openQuote + (p.isEmpty() ? QString() : p.last()) + Summary::closeQuote;
    // A drive that is not plugged in lists nothing: its folders are not gone.
    if (mount().isEmpty())
        empty_->setText(BackupPick::shownNameOpening(model_, backup_) + QStringLiteral(" isn't plugged in."));
    else if (gone_)
        empty_->setText(inside + QStringLiteral(" isn't on ") + driveName() + QStringLiteral(" any more."));
    else if (unreadable_)
        empty_->setText(QStringLiteral("Veskar couldn't read the folders ") +
                        (p.isEmpty() ? QStringLiteral("on ") + driveName() : QStringLiteral("inside ") + inside) +
                        QStringLiteral("."));
    else
        empty_->setText(p.isEmpty() ? QStringLiteral("No folders on ") + driveName() + QStringLiteral(" yet.")
                                    : QStringLiteral("No folders inside ") + inside + QStringLiteral("."));
    // While a listing is under way the list stays, empty: the folder may well hold some.
    stack_->setCurrentWidget(subs_.isEmpty() && !listing_ ? static_cast<QWidget*>(empty_) : list_);
}

void BackupFolderBrowser::relist() {
    const QString key = currentKey();
    if (asked_ && key == askedKey_) return;
    asked_ = true;
    askedKey_ = key;
    // The rows of the folder left behind never stand for the one asked for.
    subs_.clear();
    unreadable_ = false;
    gone_ = false;
    const QString at = mount();
    listing_ = !at.isEmpty();
    if (!listing_) return;
    const QString folder = folder_;
    // The folder's subfolders (none when they cannot be read), or that it is not there.
    struct Listing {
        bool there = true;
        std::optional<QStringList> names;
    };
    const QFuture<Listing> listing = QtConcurrent::run(&model_.pool(AppModel::Pool::userInitiated), [folder, at] {
        if (!BackupTo::folderExists(folder, at)) return Listing{.there = folder.isEmpty(), .names = QStringList()};
        return Listing{.there = true, .names = BackupTo::readableSubfolders(folder, at)};
    });
    Tasks::whenFinished<Listing>(this, listing, [this, key](const QFuture<Listing>& f) {
        // Only the listing of the folder and mount shown now.
        if (key != currentKey() || f.resultCount() == 0) return;
        const Listing found = f.result();
        subs_ = found.names.value_or(QStringList());
        unreadable_ = !found.names;
        gone_ = !found.there;
        listing_ = false;
        showSubs();
        emit listed();
    });
}
