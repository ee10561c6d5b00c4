#include "WendleUI/Search/SearchPanel.h"

#include "WendleUI/Following/ModelFields.h"
#include "Common/Text.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Search/SearchRow.h"
#include "WendleUI/Search/SearchWords.h"
#include "WendleUI/Small/FocusWithin.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace wendle {

namespace {

constexpr int kSymbol = 16;
constexpr double kSearchRadius = 10;
constexpr int kShortestQuery = 2;

// The magnifying glass before the field, in one colour.
QPixmap glassMark(const QColor& colour, qreal scale) {
    QPixmap mark(QSize(kSymbol, kSymbol) * scale);
    mark.setDevicePixelRatio(scale);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawEllipse(QPointF(6.8, 6.8), 4.8, 4.8);
    p.drawLine(QPointF(10.4, 10.4), QPointF(14.2, 14.2));
    return mark;
}

// The query as it counts: spaces and tabs at either end left out.
QString counted(const QString& query) {
    qsizetype start = 0, end = query.size();
    while (start < end && query.at(start).isSpace() && query.at(start) != u'\n') ++start;
    while (end > start && query.at(end - 1).isSpace() && query.at(end - 1) != u'\n') --end;
    return query.mid(start, end - start);
}

}  // namespace

SearchPanel::SearchPanel(WendleModel& model, const QUuid& board, QWidget* parent)
    : QFrame(parent), model_(model), board_(board) {
    setObjectName(QStringLiteral("searchPanel"));
    setAccessibleName(SearchWords::searchThisBoard());
    // The board's own keys stand aside while the keyboard is in here: Delete
    // on a row or the close button is not Delete on the card just gone to.
    setProperty("keepsItsKeys", true);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);

    header_ = new QWidget(this);
    header_->setFixedWidth(kWidth);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    glass_ = new QLabel(header_);
    glass_->setFixedSize(kSymbol, kSymbol);
    row->addWidget(glass_);
    field_ = new QLineEdit(header_);
    field_->setObjectName(QStringLiteral("searchField"));
    field_->setFrame(false);
    field_->setFont(planningFont(14));
    field_->setPlaceholderText(SearchWords::searchThisBoard());
    field_->setAccessibleName(SearchWords::searchThisBoard());
    row->addWidget(field_, 1);
    // A click on a hit or beside the controls keeps the keyboard in the field;
    // it would otherwise go on up to the board, whose keys the typing then met.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(field_);
    close_ = new QToolButton(header_);
    close_->setObjectName(QStringLiteral("closeSearch"));
    close_->setAutoRaise(true);
    close_->setIconSize(QSize(kSymbol, kSymbol));
    close_->setToolTip(Look::plainTip(SearchWords::closeSearch()));
    close_->setAccessibleName(SearchWords::closeSearch());
    close_->setFocusPolicy(Qt::TabFocus);
    close_->setCursor(Qt::ArrowCursor);
    row->addWidget(close_);
    column->addWidget(header_);

    list_ = new QScrollArea(this);
    list_->setObjectName(QStringLiteral("searchHits"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setWidgetResizable(false);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setAutoFillBackground(false);
    list_->setFixedWidth(kWidth);
    rowsHolder_ = new QWidget;
    rowsColumn_ = new QVBoxLayout(rowsHolder_);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(0);
    list_->setWidget(rowsHolder_);
    // The scroll area fills its widget; here the panel's rounded ground shows through.
    rowsHolder_->setAutoFillBackground(false);
    list_->hide();
    column->addWidget(list_);
    nothing_ = new PlanningLabel(SearchWords::nothingFound(), planningFont(12.5), Planning::inkSoft(), this);
    nothing_->setObjectName(QStringLiteral("nothingFound"));
    nothing_->setContentsMargins(12, 12, 12, 12);
    nothing_->setFixedWidth(kWidth);
    nothing_->hide();
    column->addWidget(nothing_);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 38));
    shadow->setBlurRadius(14);
    shadow->setOffset(0, 6);
    setGraphicsEffect(shadow);

    connect(field_, &QLineEdit::textChanged, this, &SearchPanel::follow);
    connect(field_, &QLineEdit::returnPressed, this, &SearchPanel::chooseFirst);
    connect(close_, &QToolButton::clicked, this, [this] { model_.search().setSearching(false); });
    // Escape from anywhere in the panel; Space and Return on the focused close
    // button, which the board would otherwise take.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { model_.search().setSearching(false); });
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        auto* press = new QShortcut(QKeySequence(key), close_);
        press->setContext(Qt::WidgetShortcut);
        connect(press, &QShortcut::activated, close_, &QToolButton::click);
    }
    // The hits come from the board's text and the words read in its pictures.
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { follow(); });
    connect(&model_.search(), &BoardSearch::changed, this, &SearchPanel::follow);
    applyColours();
    follow();
}

bool SearchPanel::showsResults() const { return list_->isVisibleTo(this) || nothing_->isVisibleTo(this); }

void SearchPanel::focusField() {
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void SearchPanel::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (started_) return;
    started_ = true;
    focusField();
    model_.search().readPictureWords(board_);
}

bool SearchPanel::focusNextPrevChild(bool next) {
    if (!FocusWithin::step(*this, next)) return false;
    // A row reached from the field or the close button comes into sight, as
    // one reached from another row does (the list scrolls to that itself).
    if (QWidget* now = QApplication::focusWidget(); now && rowsHolder_->isAncestorOf(now)) list_->ensureWidgetVisible(now);
    return true;
}

void SearchPanel::follow() {
    const bool asked = Text::characterCount(counted(field_->text())) >= kShortestQuery;
    const std::vector<SearchHit> hits =
        asked ? model_.search().search(field_->text(), board_) : std::vector<SearchHit>{};
    const bool finding = asked && hits.empty() && model_.search().finding();
    bool choose = false;
    if (choosing_ && (*choosing_ != field_->text() || !finding)) {
        choose = *choosing_ == field_->text() && !hits.empty();
        choosing_.reset();
    }
    showRows(hits);
    list_->setVisible(asked && !hits.empty());
    // While the hits are being looked for, no hits yet is not "nothing found".
    nothing_->setVisible(asked && hits.empty() && !finding);
    update();
    if (choose) model_.search().goTo(hits.front());
}

void SearchPanel::showRows(const std::vector<SearchHit>& hits) {
    const std::size_t shown = std::min<std::size_t>(hits.size(), kMostRows);
    std::vector<SearchHit> wanted(hits.begin(), hits.begin() + std::ptrdiff_t(shown));
    bool same = wanted.size() == hits_.size();
    for (std::size_t i = 0; same && i < wanted.size(); ++i) same = wanted[i].id() == hits_[i].id();
    hits_ = std::move(wanted);
    if (same) return;
    // A row may be the one being clicked: it goes once its click is over.
    for (SearchRow* old : rows_) {
        rowsColumn_->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    rows_.clear();
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        auto* row = new SearchRow(hits_[i].kind, hits_[i].text, rowsHolder_);
        connect(row, &SearchRow::clicked, this, [this, i] { choose(i); });
        rowsColumn_->addWidget(row);
        rows_.push_back(row);
    }
    fitList();
}

void SearchPanel::fitList() {
    // The rows at the full width when they fit; else narrowed by the scroll bar, which stays.
    const auto heightAt = [this](int width) {
        int height = 0;
        for (const SearchRow* row : rows_) height += row->heightForWidth(width);
        return height;
    };
    int width = kWidth;
    int height = heightAt(width);
    const bool scrolls = height > kListHeight;
    if (scrolls) {
        width -= list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
        height = heightAt(width);
    }
    list_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    rowsHolder_->setFixedSize(width, height);
    list_->setFixedHeight(std::min(height, kListHeight));
}

void SearchPanel::chooseFirst() {
    const std::vector<SearchHit> hits = model_.search().search(field_->text(), board_);
    if (!hits.empty()) {
        model_.search().goTo(hits.front());
    } else if (model_.search().finding()) {
        choosing_ = field_->text();
    }
}

void SearchPanel::choose(std::size_t index) {
    if (index < hits_.size()) model_.search().goTo(SearchHit(hits_[index]));
}

void SearchPanel::applyColours() {
    const qreal scale = devicePixelRatioF();
    glass_->setPixmap(glassMark(Planning::inkSoft().in(this), scale));
    close_->setIcon(QIcon(Look::tinted(QStringLiteral("xmark.circle.fill"), Planning::inkFaint().in(this), kSymbol, scale)));
    QPalette look = field_->palette();
    look.setColor(QPalette::Base, Qt::transparent);
    look.setColor(QPalette::Text, Planning::ink().in(this));
    look.setColor(QPalette::PlaceholderText, Planning::inkFaint().in(this));
    field_->setPalette(look);
}

void SearchPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) applyColours();
}

void SearchPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addRoundedRect(outline, kSearchRadius, kSearchRadius);
    p.fillPath(shape, Planning::surface().in(this));
    if (showsResults()) {
        p.setClipPath(shape);
        p.fillRect(QRectF(0, header_->height() - 0.5, width(), 1), Planning::rule().in(this));
        p.setClipping(false);
    }
    p.setPen(QPen(Planning::edge().in(this), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

}  // namespace wendle
