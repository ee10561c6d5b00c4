/*
 * Shows the boards whose client link is on as rows, with the replies and openings of the picked
 * one below. Model changes, the sharing signal, a pick and the wake-up from written_ all end in
 * follow(), which matches rows to boards by position, settles picked_ and then calls showDetail().
 * That order matters, because showDetail() reads picked_ and the moment held in written_, both
 * settled earlier in the same pass. Lines are drawn with extra breaks while their accessible names
 * keep the words as given, and detailTexts() reads those names.
 */
#include "WendleUI/Share/SharedView.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleCore/RelativeDate.h"
#include "WendleUI/Share/SharedRow.h"
#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QButtonGroup>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>

namespace wendle {

namespace {

// Gives a pointer into link.replies, so it holds only as long as the link does; null when there
// are no replies. Of two replies at the same moment the earlier in the list wins, which agrees
// with the stable sort in showDetail().
const ShareReply* newestReply(const ShareLink& link) {
    const ShareReply* newest = nullptr;
    for (const ShareReply& reply : link.replies)
        if (!newest || newest->at < reply.at) newest = &reply;
    return newest;
}

std::vector<WendleModel::BoardHandle> sharedBoards(const WendleModel& model) {
    std::vector<WendleModel::BoardHandle> out;
    for (const WendleModel::BoardHandle& b : model.boards())
        if (b->share && b->share->isOn()) out.push_back(b);
    // Newest published first; boards never online after them, newest link first.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        const std::optional<Date>& pa = a->share->published;
        const std::optional<Date>& pb = b->share->published;
        // A board with a date goes before one without: published on the 3rd, never, and on the 5th
        // sorts to 5th, 3rd, never. Past this line both have a date or neither has, so testing pa
        // alone is enough. Equal dates fall through to the link's creation, and full ties keep the
        // model's order.
        if (pa.has_value() != pb.has_value()) return pa.has_value();
        if (pa && *pa != *pb) return *pb < *pa;
        return b->share->link->created < a->share->link->created;
    });
    return out;
}

// "<text> · <when>", or the text alone for a moment no real date can be.
QString withWhen(const QString& text, Date at, Date now) {
    const QString when = relativeDate(at, now);
    return when.isEmpty() ? text : text + QStringLiteral(" \u00B7 ") + when;
}

// Letters in a row past which a line may break: a client's words pasted as
// one run (a code, an address) stay inside the screen.
constexpr int kDetailUnbrokenRun = 24;

// A wrapping line; its words as given are its accessible name.
PlanningLabel* sharedLine(const QString& text, double size, QFont::Weight weight, const AppearanceColour& colour,
                          QWidget* parent) {
    auto* label = new PlanningLabel(withBreaksInLongRuns(text, kDetailUnbrokenRun), planningFont(size, weight), colour, parent);
    // The label's own text may hold added break characters, so detailTexts() takes the words from
    // here.
    label->setAccessibleName(text);
    label->setWordWrap(true);
    return label;
}

}  // namespace

SharedView::SharedView(WendleModel& model, QWidget* parent)
    : QWidget(parent), model_(model), written_(model.clock()) {
    setObjectName(QStringLiteral("sharedView"));
    setAccessibleName(ShareWords::sharedTitle());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With no sideways scrolling each line has to fit the width by wrapping, which is why
    // sharedLine() also breaks long runs.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own: Tab goes from the sidebar to the first row.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* inside = new QWidget(scroll);
    inside->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(inside);
    outer->addWidget(scroll);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(14);
    column->addWidget(new PlanningLabel(ShareWords::sharedTitle(), planningFont(30, QFont::ExtraBold, -1.2), Planning::ink(), inside));
    empty_ = sharedLine(ShareWords::sharedEmpty(), 14, QFont::Normal, Planning::inkSoft(), inside);
    empty_->setObjectName(QStringLiteral("sharedEmpty"));
    column->addWidget(empty_);
    list_ = new QVBoxLayout;
    list_->setSpacing(8);
    // Joining the column gives list_ its parent widget, which follow() asks for when it makes
    // rows; this must come before the first follow().
    column->addLayout(list_);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    detail_ = new QWidget(inside);
    detail_->setObjectName(QStringLiteral("sharedDetail"));
    detailColumn_ = new QVBoxLayout(detail_);
    detailColumn_->setContentsMargins(4, 8, 4, 0);
    detailColumn_->setSpacing(6);
    column->addWidget(detail_);
    column->addStretch(1);

    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { follow(); });
    connect(&model_.sharing(), &BoardSharing::changed, this, &SharedView::follow);
    // Fills the screen for the first time. It stays last because follow() uses the empty line, the
    // list, the group and the detail column built above.
    follow();
}

// Worked out afresh from the model, not from rows_, in the same order follow() uses.
std::vector<QUuid> SharedView::listed() const {
    std::vector<QUuid> out;
    for (const WendleModel::BoardHandle& b : sharedBoards(model_)) out.push_back(b->id);
    return out;
}

void SharedView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.sharing().refreshShareActivity(listed());
}

void SharedView::follow() {
    const std::vector<WendleModel::BoardHandle> boards = sharedBoards(model_);
    // Rows are reused by position: with five rows and three boards the last two go and the first
    // three are filled again below. A row's own click can lead here through pick(), so it is
    // deleted later rather than at once, and hidden so that it does not linger until then.
    while (rows_.size() > boards.size()) {
        SharedRow* going = rows_.back();
        rows_.pop_back();
        group_->removeButton(going);
        going->deleteLater();
        going->hide();
    }
    while (rows_.size() < boards.size()) {
        auto* row = new SharedRow(list_->parentWidget());
        group_->addButton(row);
        list_->addWidget(row);
        // The board is asked for at the click, not captured, since a later follow() may have given
        // this row another board.
        connect(row, &QAbstractButton::clicked, this, [this, row] { pick(row->board()); });
        rows_.push_back(row);
    }
    // One moment is taken for the whole pass; showDetail() reads the same one, so the rows and the
    // detail agree on every "ago".
    written_.take();
    const Date now = written_.at();
    std::vector<Date> written;
    const std::map<QString, SendProgress>& sending = model_.sharing().sending();
    bool pickedListed = false;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const Board& b = *boards[i];
        const ShareLink& link = *b.share->link;
        SharedRow::Facts facts;
        facts.board = b.id;
        facts.title = b.title.isEmpty() ? HomeWords::untitledBoard() : b.title;
        facts.client = b.client;
        // Sending comes first: a board already published but being sent again reads as sending,
        // not as live.
        facts.state = sending.count(BoardSharing::clientKey(b.id)) ? ShareWords::sendingNow()
                      : b.share->published                          ? ShareWords::live()
                                                                    : ShareWords::notOnlineYet();
        facts.opened = ShareWords::opened(qsizetype(link.allOpenings().size()));
        if (const ShareReply* reply = newestReply(link)) {
            facts.reply = withWhen(ShareWords::replyKind(reply->kind), reply->at, now);
            written.push_back(reply->at);
        }
        rows_[i]->showFacts(facts);
        const bool isPicked = picked_ && *picked_ == b.id;
        pickedListed = pickedListed || isPicked;
        // Keeps this row's toggled() signal quiet while its check is set from picked_. Unchecking
        // the checked row of an exclusive group does nothing in Qt; the old row gives way when the
        // newly picked one is checked.
        const QSignalBlocker quiet(rows_[i]);
        rows_[i]->setChecked(isPicked);
    }
    // A picked board that has left the list is forgotten, as is an id given to pick() that was
    // never listed. Without this, showDetail() could still find the board in the model and show it
    // with no row for it.
    if (picked_ && !pickedListed) picked_.reset();
    if (!picked_) {
        // No row picked: none checked, although the group is exclusive.
        group_->setExclusive(false);
        // Works only while the group is not exclusive, as Qt refuses to uncheck the checked button
        // of an exclusive one.
        for (SharedRow* row : rows_) row->setChecked(false);
        group_->setExclusive(true);
    }
    empty_->setVisible(boards.empty());
    showDetail();
    // The rows show only their newest reply, but the detail dates each reply of the picked board,
    // so those moments must count towards the next wake-up too.
    if (const WendleModel::BoardHandle board = picked_ ? model_.boardHandle(*picked_) : nullptr)
        for (const ShareReply& reply : board->share->link->replies) written.push_back(reply.at);
    // The wake-up runs the whole pass again, which takes a new moment and arms the next one.
    written_.wakeAtTheNextStep(written, [this] { follow(); });
}

// An empty value clears the pick. The checks and the detail are left to follow(), so they cannot
// drift from picked_.
void SharedView::pick(std::optional<QUuid> board) {
    picked_ = std::move(board);
    follow();
}

void SharedView::showDetail() {
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately;
    // the spacing item has no widget. Hiding the widget keeps old lines from showing beside the
    // new ones until the deferred deletion runs.
    while (QLayoutItem* item = detailColumn_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const WendleModel::BoardHandle board = picked_ ? model_.boardHandle(*picked_) : nullptr;
    // Without a picked board there is a hint to pick a row, but only if there are rows; otherwise
    // the detail is hidden and the empty line speaks alone.
    if (!board || !board->share || !board->share->link) {
        detail_->setVisible(!rows_.empty());
        if (!rows_.empty()) detailColumn_->addWidget(sharedLine(ShareWords::pickARow(), 13, QFont::Normal, Planning::inkSoft(), detail_));
        return;
    }
    detail_->setVisible(true);
    const ShareLink& link = *board->share->link;
    const Date now = written_.at();
    detailColumn_->addWidget(sharedLine(ShareWords::replies(), 15, QFont::DemiBold, Planning::ink(), detail_));
    // A copy, because the board's own replies must keep their order.
    std::vector<ShareReply> replies = link.replies;
    std::stable_sort(replies.begin(), replies.end(), [](const ShareReply& a, const ShareReply& b) { return b.at < a.at; });
    if (replies.empty()) detailColumn_->addWidget(sharedLine(ShareWords::noReplies(), 13, QFont::Normal, Planning::inkSoft(), detail_));
    for (const ShareReply& reply : replies) {
        // Builds "<kind> · <name> · <when>", leaving out an empty name or a moment that gives no
        // words. The client's note goes on its own indented line.
        QString head = ShareWords::replyKind(reply.kind);
        if (!reply.name.isEmpty()) head += QStringLiteral(" \u00B7 ") + reply.name;
        head = withWhen(head, reply.at, now);
        PlanningLabel* line = sharedLine(head, 13, QFont::DemiBold, Planning::ink(), detail_);
        line->setObjectName(QStringLiteral("sharedReply"));
        detailColumn_->addWidget(line);
        if (!reply.note.isEmpty()) {
            PlanningLabel* note = sharedLine(reply.note, 13, QFont::Normal, Planning::inkSoft(), detail_);
            note->setObjectName(QStringLiteral("sharedReplyNote"));
            note->setContentsMargins(12, 0, 0, 4);
            detailColumn_->addWidget(note);
        }
    }
    detailColumn_->addSpacing(8);
    detailColumn_->addWidget(sharedLine(ShareWords::openings(), 15, QFont::DemiBold, Planning::ink(), detail_));
    // The devices in the order they first opened the link.
    std::vector<std::pair<QString, qsizetype>> byDevice;
    // Openings whose device words are equal are counted together. A search through a vector keeps
    // first-seen order, which a map sorted by key would lose: A, B, A gives A twice, then B once.
    for (const ShareOpening& opening : link.allOpenings()) {
        const QString device = ShareWords::device(opening);
        auto it = std::find_if(byDevice.begin(), byDevice.end(), [&](const auto& d) { return d.first == device; });
        if (it == byDevice.end()) byDevice.push_back({device, 1});
        else ++it->second;
    }
    if (byDevice.empty()) detailColumn_->addWidget(sharedLine(ShareWords::noOpenings(), 13, QFont::Normal, Planning::inkSoft(), detail_));
    for (const auto& [device, times] : byDevice) {
        PlanningLabel* line = sharedLine(device + QStringLiteral(" \u00B7 ") + ShareWords::opened(times), 13, QFont::Normal,
                                         Planning::ink(), detail_);
        line->setObjectName(QStringLiteral("sharedOpening"));
        detailColumn_->addWidget(line);
    }
}

QStringList SharedView::detailTexts() const {
    QStringList out;
    for (int i = 0; i < detailColumn_->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(detailColumn_->itemAt(i)->widget())) out << label->accessibleName();
    return out;
}

}  // namespace wendle
