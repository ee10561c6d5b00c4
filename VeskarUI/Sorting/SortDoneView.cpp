#include "VeskarUI/Sorting/SortDoneView.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Sorting/SortResultWording.h"
#include "VeskarUI/Sorting/SortSymbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

const QColor doneOrange(255, 149, 0);

QColor safeTint(const QPalette& pal) { return Look::adaptiveColor(pal, QColor::fromRgbF(0.11f, 0.23f, 0.14f), QColor::fromRgbF(0.925f, 0.976f, 0.937f)); }
QColor warningTint(const QPalette& pal) { return Look::adaptiveColor(pal, QColor::fromRgbF(0.29f, 0.13f, 0.12f), QColor::fromRgbF(1.0f, 0.945f, 0.94f)); }

QLabel* inked(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

QLabel* doneSymbolLabel(const QString& symbol, const QColor& colour, int px, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(SortSymbols::draw(symbol, colour, px, parent->devicePixelRatioF()));
    return label;
}

// The narrowest width at which the label shows its text whole, within its
// lines; its natural width when no width up to it does.
int wholeWidth(const LineLimitedLabel& label) {
    const auto bare = [](QString text) { return text.remove(u' ').remove(u'\n'); };
    const auto whole = [&](int width) { return bare(label.shownLines(width).join(QString())) == bare(label.text()); };
    int low = label.minimumSizeHint().width(), high = label.sizeHint().width();
    if (whole(low)) return low;
    if (!whole(high)) return high;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (whole(mid) ? high : low) = mid;
    }
    return high;
}

// The folder the files went into: the first planned item's, else the drive's layout's.
QString folderName(AppModel& model, const SortDone& done) {
    if (!done.plan.items.empty()) return done.plan.items.front().folder.section(u'/', -1);
    return model.sorting().assetsName(done.plan.target.uuid);
}

}  // namespace

SortDoneView::SortDoneView(AppModel& model, const SortDone& done, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("sortDone"));
    const std::vector<VerifiedCopy::Outcome> copied = done.report.copied();
    const int count = static_cast<int>(copied.size());
    allGood_ = done.report.complete() && copied.size() == done.report.outcomes.size();

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(12);
    stack->addWidget(buildPanel(model, done, count));
    stack->addWidget(buildFileList(done, copied), 1);

    if (done.canBin() && model.sorting().binEmptiesItself()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(doneSymbolLabel(QStringLiteral("exclamationmark.triangle"), doneOrange, 14, this), 0, Qt::AlignTop);
        const QString warning = SortResultWording::binWarning(done.drive, model.sorting().binDays());
        warning_ = inked(plainLabel(warning, Look::font(11.5), 1.0, this), doneOrange);
        warning_->setWordWrap(true);
        row->addWidget(warning_, 1);
        stack->addLayout(row);
    }

    stack->addLayout(buildActions(done, count));
}

QWidget* SortDoneView::buildPanel(AppModel& model, const SortDone& done, int count) {
    panel_ = new QWidget(this);
    auto* panelRow = new QHBoxLayout(panel_);
    panelRow->setContentsMargins(14, 14, 14, 14);
    panelRow->setSpacing(10);
    panelRow->addWidget(allGood_ ? doneSymbolLabel(QStringLiteral("checkmark.circle.fill"), Look::statusGreen(), 22, panel_)
                                 : doneSymbolLabel(QStringLiteral("exclamationmark.circle.fill"), Look::statusRed(), 22, panel_));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = plainLabel(SortResultWording::title(count), Look::font(14, QFont::DemiBold), 1.0, panel_);
    // A long project breaks onto a second line (inside a long word too) rather than past the panel's edge.
    place_ = limitedLabel(2, Look::font(12), Look::secondary, panel_);
    place_->setText(done.drive + QStringLiteral(" › ") +
                    SortResultWording::place(done.shoot.client, done.shoot.name, folderName(model, done)));
    texts->addWidget(title_);
    texts->addWidget(place_);
    panelRow->addLayout(texts, 1);
    return panel_;
}

QWidget* SortDoneView::buildFileList(const SortDone& done, const std::vector<VerifiedCopy::Outcome>& copied) {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    // The copy's lines, then the files: a long result scrolls as one, under the outcome.
    auto* summary = new QVBoxLayout(list);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(12);
    // A copy of every file shows of its lines only what is still to know:
    // the copies its drive's memory may have answered for.
    QStringList said = done.lines();
    if (allGood_) {
        const std::optional<QString> fromMemory = done.fromMemoryLine();
        said = fromMemory ? QStringList{*fromMemory} : QStringList();
    }
    for (const QString& line : said) {
        // Every line of it, a file name of one long word broken where the
        // width runs out rather than running past the window's edge.
        QLabel* label = limitedLabel(std::numeric_limits<int>::max(), Look::font(12), 1.0, list);
        label->setText(line);
        summary_.push_back(label);
        summary->addWidget(label);
    }
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    for (const VerifiedCopy::Outcome& o : copied) {
        files_.push_back(fileLine(o.item.name, done));
        lines->addWidget(files_.back());
    }
    summary->addLayout(lines);
    summary->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QHBoxLayout* SortDoneView::buildActions(const SortDone& done, int count) {
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    const QString status = done.binFailed ? SortResultWording::binFailedText(done.plan.sourceName())
                                          : SortResultWording::statusText(done.plan.sourceName(), done.binned);
    status_ = plainLabel(status, Look::font(11.5), Look::secondary, this);
    status_->setWordWrap(true);
    actions->addWidget(status_, 1);
    if (done.binning) {
        checking_ = new QWidget(this);
        auto* spin = new QHBoxLayout(checking_);
        spin->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new QProgressBar(checking_);
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(28, 6);
        spin->addWidget(spinner);
        spin->addWidget(plainLabel(QStringLiteral("Checking the copies…"), Look::font(11.5), 1.0, checking_));
        actions->addWidget(checking_);
    }
    if (done.canBin()) {
        move_ = new KitButton(KitButton::Kind::secondary, SortResultWording::moveLabel(count), this);
        move_->setToolTip(QStringLiteral("Checks each copy again first. You can put them back from the Bin."));
        actions->addWidget(move_);
        connect(move_, &QAbstractButton::clicked, this, [this] { model_.sorting().binOriginals(); });
    }
    sortMore_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Sort more"), this);
    show_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Show in File Manager"), this);
    done_ = new KitButton(KitButton::Kind::primary, QStringLiteral("Done"), this);
    for (KitButton* b : {sortMore_, show_, done_}) actions->addWidget(b);
    connect(sortMore_, &QAbstractButton::clicked, this, [this] { model_.sorting().again(); });
    connect(show_, &QAbstractButton::clicked, this, [this] { model_.sorting().showAssets(); });
    connect(done_, &QAbstractButton::clicked, this, [this] { model_.sorting().close(); });
    return actions;
}

QWidget* SortDoneView::fileLine(const QString& name, const SortDone& done) {
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const bool binned = SortResultWording::inBin(done.binned, name);
    const QString symbol = binned ? QStringLiteral("trash") : QStringLiteral("checkmark");
    QLabel* icon = doneSymbolLabel(symbol, Look::ink(palette(), Look::secondary), 12, line);
    icon->setObjectName(QStringLiteral("fileSymbol"));
    icon->setProperty("symbol", symbol);
    icon->setFixedWidth(14);
    row->addWidget(icon, 0, Qt::AlignTop);
    // The name breaks inside a long word too, on at most two lines: a long
    // name shares the row with its note rather than pushing it past the edge.
    LineLimitedLabel* label = limitedLabel(2, Look::font(12), Look::secondary, line);
    label->setText(name);
    label->setMaximumWidth(label->sizeHint().width());  // no wider than the name: a short one keeps its note beside it
    const std::optional<SortResultWording::FileNote> note = SortResultWording::fileNote(done.binned, name);
    row->addWidget(label);
    QString read = name;
    if (note) {
        // A reason may name a drive of one long word: the note breaks inside
        // a word too, and shares the line with the name as it is laid out.
        const double ink = note->kept ? 1.0 : Look::tertiary;
        QLabel* noteLabel = limitedLabel(std::numeric_limits<int>::max(), Look::font(12), ink, line);
        noteLabel->setText(note->text);
        if (note->kept) inked(noteLabel, Look::statusRed());
        row->addWidget(noteLabel, 1);
        noted_.push_back({line, label, noteLabel});
        line->installEventFilter(this);
        read += QStringLiteral(" ") + note->text;
    } else {
        // The room left over goes after the name, which stays beside its mark.
        row->addStretch(1);
    }
    line->setAccessibleName(read);
    return line;
}

bool SortDoneView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Resize) return QWidget::eventFilter(watched, event);
    for (const Noted& n : noted_) {
        if (n.line != watched) continue;
        // The note keeps its one line where the name leaves room for it; else
        // the name narrows, onto its second line, down to the width at which
        // it still shows whole, and the note wraps in what is left.
        const auto* row = static_cast<QHBoxLayout*>(n.line->layout());
        const int room = n.line->width() - n.line->findChild<QLabel*>(QStringLiteral("fileSymbol"))->width() -
                         2 * row->spacing();
        // The note always keeps the least it needs, so the line never grows past its room.
        const int upper = std::max(0, std::min(n.name->sizeHint().width(), room - n.note->minimumSizeHint().width()));
        const int lower = std::min(wholeWidth(*n.name), upper);
        n.name->setFixedWidth(std::clamp(room - n.note->sizeHint().width(), lower, upper));
    }
    return QWidget::eventFilter(watched, event);
}

void SortDoneView::pressDefault() { done_->click(); }

void SortDoneView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The files' symbols are tinted as their lines are made: the desktop
    // turning dark or light tints them again.
    if (event->type() != QEvent::PaletteChange) return;
    const QColor grey = Look::ink(palette(), Look::secondary);
    for (QLabel* icon : findChildren<QLabel*>(QStringLiteral("fileSymbol")))
        icon->setPixmap(SortSymbols::draw(icon->property("symbol").toString(), grey, 12, devicePixelRatioF()));
}

void SortDoneView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(panel_->geometry()), 9, 9);
    p.fillPath(shape, allGood_ ? safeTint(palette()) : warningTint(palette()));
}
