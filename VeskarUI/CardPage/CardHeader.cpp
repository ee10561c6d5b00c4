#include "VeskarUI/CardPage/CardHeader.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Drives/DriveSession.h"

#include "Common/ByteCount.h"
#include "Common/StatusWords.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarUI/Kit/FlowRow.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Texts.h"

#include <QApplication>
#include <QProgressBar>
#include <QShortcut>
#include <QUrl>
#include <algorithm>

namespace CardHeader {

using CardTargets::Piece;

QString stateName(State state) {
    switch (state) {
    case State::copying: return QStringLiteral("copying");
    case State::waiting: return QStringLiteral("waiting");
    case State::busy: return QStringLiteral("busy");
    case State::remembered: return QStringLiteral("remembered");
    case State::checking: return QStringLiteral("checking");
    case State::safe: return QStringLiteral("safe");
    case State::empty: return QStringLiteral("empty");
    case State::toCopy: return QStringLiteral("toCopy");
    case State::onlyOnComputer: return QStringLiteral("onlyOnComputer");
    }
    return {};
}

State chooseState(AppModel& model, const QString& card) {
    if (cardValue(model.card(card), &CardSession::copying)) return State::copying;
    // Judged by the model when the check was published; a check not judged yet waits.
    const std::optional<CardVerdict> judged = askCard(model.card(card), &CardSession::verdict);
    const CardVerdict verdict = judged.value_or(CardVerdict::reading);
    if (CardVerdicts::waits(verdict)) return State::waiting;
    if (pluggedValue(model.plugged(card), &DriveSession::busy)) return State::busy;
    switch (verdict) {
    case CardVerdict::remembered: return State::remembered;
    case CardVerdict::checking: return State::checking;
    case CardVerdict::safe: return State::safe;
    case CardVerdict::empty: return State::empty;
    case CardVerdict::onlyHere: return State::onlyOnComputer;
    case CardVerdict::toCopy:
    case CardVerdict::unconfirmed:
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing: break;
    }
    return State::toCopy;
}

double doneShare(const Check1Result& r) {
    if (r.files.empty()) return 1.0;
    return double(int64_t(r.files.size()) - r.redCount()) / double(r.files.size());
}

namespace {

bool noSuggestionIn(const Check1Result& r) {
    return std::none_of(r.groups.begin(), r.groups.end(),
                        [](const Check1Result::Group& g) { return g.status == Status::red && g.suggest.has_value(); });
}

int64_t homelessRedOf(AppModel& model, const QString& card) {
    int64_t n = 0;
    for (const Check1Result::Group& g : askCard(model.card(card), &CardSession::homelessGroups)) n += g.red;
    return n;
}

std::optional<QString> firstUncopyable(AppModel& model, const QString& card) {
    const auto* found = cardValue(model.card(card), &CardSession::uncopyable);
    if (!found || found->isEmpty()) return std::nullopt;
    QStringList paths(found->begin(), found->end());
    paths.sort();
    return paths.first().section(u'/', -1, -1, QString::SectionSkipEmpty);
}

std::optional<FolderTemplate> templateOf(AppModel& model, const Check1Result& r) {
    return askCard(model.card(r.cardUUID), &CardSession::targetLayout);
}

// The to-copy detail and the block's inputs, worked out together.
QString toCopyDetail(AppModel& model, const QString& card, const Check1Result& r, const QString& cardDetail,
                     CardTargets::BlockInputs& in) {
    in.check = r;
    in.noSuggestion = noSuggestionIn(r);
    in.homelessRed = homelessRedOf(model, card);
    if (in.noSuggestion || in.homelessRed > 0) {
        const auto* shoots = cardValue(model.card(card), &CardSession::sameDayShoots);
        if (shoots && !shoots->empty()) in.sameDayShoot = shoots->front();
    }
    if (r.fromMemory) return cardDetail;
    const auto notAProject = [&](const QString& folder) {
        return folder + QStringLiteral(" isn't a project on ") + r.target +
               QStringLiteral("'s folder setup, so Veskar can't copy into it. Pick another folder, or make a new "
                              "project. ") +
               cardDetail;
    };
    const std::optional<QString> uncopyable = firstUncopyable(model, card);
    if (in.noSuggestion) {
        if (uncopyable) return notAProject(*uncopyable);
        const auto* shoots = cardValue(model.card(card), &CardSession::sameDayShoots);
        if (shoots && !shoots->empty()) {
            const AddToShoot::Shoot& first = shoots->front();
            return first.client + QStringLiteral(" has a project that day: ") + first.name + QStringLiteral(". ") +
                   cardDetail;
        }
        return QStringLiteral("Looks like a new project. ") + cardDetail;
    }
    if (std::optional<AppModel::AddFolders> missing = askCard(model.card(card), &CardSession::missingDestination, std::nullopt)) {
        in.addFolders = missing;
        return missing->missing.label() + QStringLiteral(" isn't in ") + missing->missing.shootName() +
               QStringLiteral(" yet. ") + cardDetail;
    }
    if (std::optional<VerifiedCopy::Plan> plan = askCard(model.card(card), &CardSession::copyPlan)) {
        in.plan = plan;
        if (!plan->problems.empty()) return plan->problems.front().sentence;
        const std::optional<QString> rest = Summary::leftOver(in.homelessRed);
        return rest ? cardDetail + QLatin1Char(' ') + *rest : cardDetail;
    }
    if (uncopyable) return notAProject(*uncopyable);
    return cardDetail;
}

Piece progress(double value) {
    Piece p;
    p.kind = Piece::Kind::progress;
    p.name = QStringLiteral("progress");
    p.value = std::clamp(value, 0.0, 1.0);
    return p;
}


// Opens the card in the file manager: at the mount it has while the header is
// built, or at the one it has when clicked.
Piece showButton(AppModel& model, const QString& u, bool atBuild) {
    AppModel* m = &model;
    std::function<void()> act;
    if (atBuild) {
        const QString* mount = pluggedValue(model.plugged(u), &DriveSession::mount);
        const QString path = mount ? *mount : QString();
        act = [m, path] { m->hooks().desktop.openInFileManager(QUrl::fromLocalFile(path)); };
    } else {
        act = [m, u] {
            if (const QString* mount = pluggedValue(m->plugged(u), &DriveSession::mount))
                m->hooks().desktop.openInFileManager(QUrl::fromLocalFile(*mount));
        };
    }
    return Piece::make(Piece::Kind::secondary, QStringLiteral("show"), QStringLiteral("Show in File Manager"), act);
}

Piece ejectButton(AppModel& model, const QString& u, Piece::Kind kind) {
    AppModel* m = &model;
    return Piece::make(kind, QStringLiteral("eject"), QStringLiteral("Eject card"), [m, u] {
        if (DriveSession* plugged = m->plugged(u)) plugged->eject();
    });
}

Piece openBoth(AppModel& model, const DriveRecord& card, bool enabled) {
    AppModel* m = &model;
    return Piece::make(Piece::Kind::secondary, QStringLiteral("openBoth"), CardTargets::openBothText,
                       [m, card] { if (CardSession* session = m->card(card.uuid)) session->openBoth(std::nullopt); }, enabled, CardTargets::openBothTip(model));
}

// The clips a running copy takes, and those it has passed. Its files may hold
// the clips' XML companions too, which are none of the card's files to copy:
// the plan it runs tells the clips apart. Without it, every file is a clip.
struct CopiedClips {
    int64_t inCopy = 0;
    int64_t passed = 0;
};
CopiedClips copiedClips(const VerifiedCopy::Plan* plan, const VerifiedCopy::Progress& p) {
    const int64_t before = std::max(p.file - 1, 0);
    if (!plan || int64_t(plan->items.size()) != p.files) return {p.files, before};
    CopiedClips clips;
    for (int64_t i = 0; i < int64_t(plan->items.size()); ++i) {
        if (plan->items[size_t(i)].xmlFor) continue;
        ++clips.inCopy;
        if (i < before) ++clips.passed;
    }
    return clips;
}

// A copy running: its ring, its file and byte counts, and its buttons.
void showCopying(AppModel& model, const DriveRecord& card, const Check1Result& r, Header& h) {
    const QString u = card.uuid;
    AppModel* m = &model;
    StatusHeader::Content& c = h.content;
    const VerifiedCopy::Progress& p = *cardValue(model.card(u), &CardSession::copying);
    const double bytes = p.bytesTotal == 0 ? 0.0 : double(p.bytesDone) / double(p.bytesTotal);
    // The ring fills by the clips this copy takes, which may be some of those
    // still to copy (a folder chosen, the others left over), never by them all,
    // and counts down by the clips it has passed.
    const int64_t red = r.redCount();
    const CardSession* session = model.card(u);
    const CopiedClips clips = copiedClips(session ? session->copyRunsPlan() : nullptr, p);
    const double copied = double(std::min<int64_t>(clips.inCopy, red)) * bytes;
    const double onDrive = r.files.empty() ? 1.0 : (double(int64_t(r.files.size()) - red) + copied) / double(r.files.size());
    c.ring = HeaderRing::ToCopy{std::max<int64_t>(red - clips.passed, 0), onDrive};
    if (p.file < 1) {
        const auto* waiting = cardValue(model.card(u), &CardSession::copyWaiting);
        c.title = waiting
                      ? QStringLiteral("Waiting for the copy to ") + *waiting +
                            QStringLiteral(" to finish") + Summary::ellipsis
                      : QStringLiteral("Getting ready to copy") + Summary::ellipsis;
    } else {
        c.title = QStringLiteral("Copying ") + Summary::number(p.file) + QStringLiteral(" of ") +
                  Summary::number(p.files);
    }
    c.detail = ByteCount::fileStyle(p.bytesDone) + QStringLiteral(" of ") + ByteCount::fileStyle(p.bytesTotal);
    if (const std::optional<double> left = session ? session->copyTimeLeft() : std::nullopt) c.detail += Summary::dot + Summary::left(*left);
    c.detail += Summary::dot + QStringLiteral("each file checked against the card");
    h.pieces.push_back(progress(bytes));
    h.pieces.push_back(openBoth(model, card, true));
    h.pieces.push_back(Piece::make(Piece::Kind::secondary, QStringLiteral("stop"), QStringLiteral("Stop"), [m, u] {
        if (CardSession* session = m->card(u)) session->stopCopy();
    }));
}

// Waiting for a project: the new project it waits for, with its buttons, or the card's lines.
void showWaiting(AppModel& model, const DriveRecord& card, const Check1Result& r, const QString& headline, Header& h) {
    StatusHeader::Content& c = h.content;
    c.ring = HeaderRing::Waiting{r.waiting == Check1Result::Waiting::reading};
    c.title = headline;
    std::optional<AppModel::WaitingShoot> shoot;
    if (const auto* w = cardValue(model.card(card.uuid), &CardSession::waitingShoot); w) shoot = *w;
    c.detail = shoot ? CardTargets::newProjectDetail(*shoot, r) : Summary::cardLines(r, 3).join(QLatin1Char('\n'));
    h.pieces = CardTargets::newProjectButtons(model, card, shoot, r);
}

// While the card is read: how far the reading is, with its progress bar; empty before it starts.
QString checkingProgress(AppModel& model, const QString& u, Date now, Header& h) {
    QString prefix;
    const auto* reading = cardValue(model.card(u), &CardSession::reading);
    if (reading) {
        const auto* bytes = cardValue(model.card(u), &CardSession::readingBytes);
        const AppModel::ByteCount b =
            bytes ? *bytes : AppModel::ByteCount{0, 0, now};
        prefix = QStringLiteral("Checked ") +
                 Summary::checkingProgress(reading->done, reading->total, b.done, b.total, b.started,
                                           now) +
                 QStringLiteral(". ");
        double value = 0;
        if (bytes && bytes->total >= 1)
            value = double(bytes->done) / double(bytes->total);
        else
            value = double(reading->done) / double(std::max<int64_t>(reading->total, 1));
        h.pieces.push_back(progress(value));
    }
    return prefix;
}

}  // namespace

CardTargets::BlockInputs blockInputs(AppModel& model, const QString& card, const Check1Result& r) {
    CardTargets::BlockInputs in;
    toCopyDetail(model, card, r, QString(), in);
    return in;
}

Header make(AppModel& model, const DriveRecord& card, const Check1Result& r, Date now) {
    using K = Piece::Kind;
    const QString u = card.uuid;
    const bool plugged = model.driveList().isMounted(card);
    Header h;
    h.state = chooseState(model, u);
    StatusHeader::Content& c = h.content;
    // Judged by the model when the check was published, as chooseState reads it.
    const CardVerdict verdict = askCard(model.card(u), &CardSession::verdict).value_or(CardVerdict::reading);
    const QString headline = Summary::cardHeadline(verdict, r);
    // The drive's folder setup as the model last read it: worked out only by the
    // states that show it, never on a copy's progress ticks.
    const auto cardDetail = [&] { return Summary::cardDetail(verdict, r, templateOf(model, r)); };

    switch (h.state) {
    case State::copying:
        showCopying(model, card, r, h);
        break;
    case State::waiting:
        showWaiting(model, card, r, headline, h);
        break;
    case State::busy:
        c.ring = HeaderRing::Waiting{true};
        c.title = QStringLiteral("Updating") + Summary::ellipsis;
        if (const QString* busy = pluggedValue(model.plugged(u), &DriveSession::busy)) c.detail = *busy;
        h.pieces.push_back(Piece::make(K::spinner, QStringLiteral("spinner"), {}));
        break;
    case State::remembered:
        c.ring = HeaderRing::Remembered{};
        c.title = headline;
        c.detail = cardDetail();
        if (plugged) h.pieces.push_back(showButton(model, u, true));
        break;
    case State::checking: {
        c.ring = HeaderRing::Waiting{true};
        c.title = headline;
        const QString prefix = checkingProgress(model, u, now, h);
        c.detail = prefix + cardDetail();
        h.pieces.push_back(openBoth(model, card, plugged && !r.fromMemory));
        // The checking row's button has no hot-key tip.
        h.pieces.back().tip.clear();
        break;
    }
    case State::safe:
        c.ring = HeaderRing::Safe{};
        c.title = headline;
        c.detail = cardDetail();
        if (plugged) {
            h.pieces.push_back(showButton(model, u, false));
            h.pieces.push_back(ejectButton(model, u, K::primary));
        }
        break;
    case State::empty:
        c.ring = HeaderRing::Empty{};
        c.title = headline;
        c.detail = cardDetail();
        break;
    case State::toCopy: {
        c.ring = HeaderRing::ToCopy{r.redCount(), doneShare(r)};
        c.title = headline;
        CardTargets::BlockInputs in;
        c.detail = toCopyDetail(model, u, r, cardDetail(), in);
        h.pieces = CardTargets::copyTargetBlock(model, card, in);
        break;
    }
    case State::onlyOnComputer:
        c.ring = HeaderRing::OnlyOnComputer{};
        c.title = headline;
        c.detail = cardDetail();
        if (plugged) {
            h.pieces.push_back(showButton(model, u, false));
            h.pieces.push_back(ejectButton(model, u, K::secondary));
        }
        break;
    }
    return h;
}

}  // namespace CardHeader

// ---- The widget ----

CardHeaderView::CardHeaderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cardHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    header_ = new StatusHeader({}, this);
    column->addWidget(header_);
    // Return anywhere in the window presses the primary button, unless the
    // focus is in a field that takes Return itself; a button the user tabbed
    // to anywhere in the window (the header bar's, the page's) is pressed
    // itself instead.
    const auto press = [this] {
        if (QAbstractButton* focused = focusedButton(window())) {
            if (focused->isEnabled()) focused->click();
            return;
        }
        if (QAbstractButton* b = defaultButton(); b && b->isEnabled()) b->click();
    };
    enter_ = new QShortcut(QKeySequence(Qt::Key_Return), this);
    enterPad_ = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    for (QShortcut* key : {enter_, enterPad_}) {
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, press);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool free = !takesReturn(now);
        enter_->setEnabled(free);
        enterPad_->setEnabled(free);
    });
}

QAbstractButton* CardHeaderView::defaultButton() const {
    for (size_t i = 0; i < shown_.pieces.size() && i < widgets_.size(); ++i) {
        if (shown_.pieces[i].kind == CardTargets::Piece::Kind::primary)
            return qobject_cast<QAbstractButton*>(widgets_[i].data());
    }
    return nullptr;
}

QWidget* CardHeaderView::makePiece(AppModel& model, const DriveRecord& card, const CardTargets::Piece& piece,
                                   size_t index) {
    using K = CardTargets::Piece::Kind;
    QWidget* w = nullptr;
    switch (piece.kind) {
    case K::caption: {
        // A caption naming a drive or a client of any length ("Plug in … to
        // copy") goes on to further lines, read whole, rather than holding the
        // page wider than the window.
        LineLimitedLabel* l = limitedLabel(4, Look::font(11), Look::secondary, this);
        l->setText(piece.text);
        w = l;
        break;
    }
    case K::primary:
    case K::secondary: {
        auto* b = new KitButton(piece.kind == K::primary ? KitButton::Kind::primary : KitButton::Kind::secondary,
                                Texts::titleText(piece.text), this);
        // A title that names a drive or a project of any length ("Copy to … instead",
        // "Set up …'s folders…") gives way rather than the page's edge; the
        // copy button keeps its title whole, on further lines where the row
        // has no room for it, as what it copies where is read before it is pressed.
        if (piece.name == QLatin1String("copy"))
            b->setWraps(true);
        else
            b->setShrinks(true);
        connect(b, &QAbstractButton::clicked, this, [this, index] {
            if (index < shown_.pieces.size() && shown_.pieces[index].act) {
                // The call may redraw the header: run a copy of it.
                const std::function<void()> act = shown_.pieces[index].act;
                act();
            }
        });
        w = b;
        break;
    }
    case K::otherFolders:
        w = new OtherFolderMenu(model, card, false, piece.setsAside, [] {}, this);
        break;
    case K::progress: {
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 1000);
        bar->setTextVisible(false);
        bar->setFixedWidth(140);
        w = bar;
        break;
    }
    case K::spinner:
        w = new Spinner(16, this);
        break;
    }
    w->setObjectName(piece.name);
    return w;
}

void CardHeaderView::applyPiece(QWidget* w, const CardTargets::Piece& piece) {
    w->setEnabled(piece.enabled);
    // A caption's tip is its own: its whole text while it is cut.
    if (piece.kind != CardTargets::Piece::Kind::caption)
        w->setToolTip(piece.tip.isEmpty() ? QString() : Look::plainTip(piece.tip));
    if (auto* bar = qobject_cast<QProgressBar*>(w)) bar->setValue(int(piece.value * 1000));
}

namespace {

// Takes a piece off the row at once; it is deleted once the event that led
// here (perhaps a click on it) is over.
void retire(FlowRow* row, QWidget* w) {
    row->removeWidget(w);
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

}  // namespace

void CardHeaderView::present(AppModel& model, const DriveRecord& card, const CardHeader::Header& next) {
    header_->setContent(next.content);
    setProperty("state", CardHeader::stateName(next.state));
    FlowRow* row = header_->buttons();
    std::vector<CardTargets::Piece> before = std::move(shown_.pieces);
    shown_ = next;
    // Pieces made for another card (a menu holds its card) are all made anew.
    if (card.uuid != card_) before.clear();
    card_ = card.uuid;
    // A piece that looks the same at its place keeps its widget (and the focus); others are replaced.
    for (size_t i = next.pieces.size(); i < widgets_.size(); ++i) {
        if (widgets_[i]) {
            retire(row, widgets_[i]);
        }
    }
    if (widgets_.size() > next.pieces.size()) widgets_.resize(next.pieces.size());
    for (size_t i = 0; i < next.pieces.size(); ++i) {
        if (i < widgets_.size() && widgets_[i] && i < before.size() && before[i].sameLook(next.pieces[i])) continue;
        QWidget* w = makePiece(model, card, next.pieces[i], i);
        if (i < widgets_.size()) {
            if (widgets_[i]) {
                retire(row, widgets_[i]);
            }
            widgets_[i] = w;
        } else {
            widgets_.emplace_back(w);
        }
        row->insertWidget(int(i), w);
    }
    for (size_t i = 0; i < next.pieces.size(); ++i) applyPiece(widgets_[i], next.pieces[i]);
}
