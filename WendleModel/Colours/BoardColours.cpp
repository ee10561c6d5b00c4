/*
 * Carries colour choices to a board through the host and keeps the last fill, announcing it when
 * it changes. Menu choices and sampled colours clear the last record and call update; panel
 * colours go through updateMerging under a name built by panelThing, which tells one drag's run
 * from another. takeColours is the long job: it gathers its input first, reads and samples the
 * picture on the pool, and edits the board when the result lands. Panel and sampler callbacks hold
 * a QPointer, since they can outlive this object.
 */
#include "WendleModel/Colours/BoardColours.h"

#include "WendleCore/Board/CardMaking.h"
#include "WendleCore/Board/Fills.h"
#include "WendleCore/Layout/ColourPick.h"
#include "WendleMedia/ColourSample.h"
#include "WendleMedia/PictureLook.h"
#include "WendleModel/Colours/Backdrops.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleWords.h"

#include <QPointer>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace wendle {

namespace {

constexpr std::int64_t kTakenColours = 5;
constexpr std::int64_t kTakingRounds = 12;

// The panel shows a colour only when it can be read.
std::optional<QString> readableColour(const QString& colour) {
    if (!Palette::rgb(colour)) return std::nullopt;
    return colour;
}

// What a drag in the panel colours and in which opening of it, so that its run
// folds only into its own step.
QString panelThing(const char* what, const QStringList& ids) {
    // The parts are joined with single spaces: "fill" with the ids A and B and run 3 gives "fill A
    // B 3". Another run number alone makes another name.
    return (QStringList{QLatin1String(what)} + ids).join(QLatin1Char(' '));
}

QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

// Runs on the picture pool, so it works on nothing but the image it is given. The swatches later
// stand in the order dominant returns the colours.
std::vector<QString> mainColoursOf(const QImage& picture) {
    std::vector<QString> out;
    for (const ColourPick::Colour& c :
         ColourPick::dominant(ColourSample::samples(picture), kTakenColours, kTakingRounds))
        out.push_back(Palette::hex(c.r, c.g, c.b));
    return out;
}

}  // namespace

QString Backdrops::shownColour(const std::optional<QString>& backdrop) {
    const std::optional<Palette::Swatch> swatch = Palette::backdrop(backdrop);
    // Falls back both when the palette has no swatch for the backdrop and when the swatch's hex
    // cannot be parsed, so the caller always has a colour to start from.
    return swatch && Palette::rgb(swatch->hex) ? swatch->hex : kUsual;
}

BoardColours::BoardColours(FeatureHost& host, BoardPictures& pictures, QObject* parent)
    : QObject(parent), host_(host), pictures_(pictures) {}

BoardColours::~BoardColours() = default;

void BoardColours::noteFill(std::optional<QString> fill) {
    // The same fill again is silent, so a panel that repeats a colour does not make listeners
    // refresh. The new value is stored before the signal, and a slot that reads lastFill() sees
    // it.
    if (lastFill_ == fill) return;
    lastFill_ = std::move(fill);
    emit changed();
}

void BoardColours::setFill(const std::optional<QString>& fill, const std::set<QUuid>& cards, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { Fills::fillCards(b, cards, fill); });
    noteFill(fill);
}

void BoardColours::setBoxFill(const std::optional<QString>& fill, const QUuid& section, const QString& key,
                              const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { Fills::fillBox(b, section, key, fill); });
    noteFill(fill);
}

void BoardColours::chooseColour(const QUuid& card, const QUuid& board) {
    // Read once, when the panel is asked for. Without the board, the card or a readable colour it
    // stays empty, and the panel opens with no colour.
    std::optional<QString> shown;
    if (const FeatureHost::BoardHandle b = host_.boardHandle(board)) {
        const auto found = std::find_if(b->free.begin(), b->free.end(), [&](const FreeCard& c) { return c.id == card; });
        if (found != b->free.end()) shown = readableColour(found->text);
    }
    if (!hooks_.openPanel) return;
    QPointer<BoardColours> self(this);
    // The run number goes up only once a panel is known to open. It also stands in for
    // clearLastRecord, which is not called here: a new name cannot match the run before.
    const QString thing = panelThing("colour", {idText(card), QString::number(++panelRuns_)});
    hooks_.openPanel(ColourRequest{WendleWords::colourPanelTitle(), shown, std::nullopt, [self, card, board, thing](const QString& hex) {
                                       if (!self) return;
                                       self->host_.updateMerging(board, thing, [&](Board& b) { Fills::setCardText(b, card, hex); });
                                   }});
}

void BoardColours::chooseFill(const std::set<QUuid>& cards, const std::optional<ActiveBox>& box,
                              const std::optional<QString>& current, const QString& title,
                              const std::optional<QString>& target, const QUuid& board) {
    const std::optional<Palette::Swatch> swatch = Palette::fill(current);
    const QString shown = swatch ? swatch->hex : QStringLiteral("#FFFFFF");
    if (!hooks_.openPanel) return;
    QPointer<BoardColours> self(this);
    QStringList ids;
    // The box's section and key come before the cards, and the run number last, so the name covers
    // everything this drag may colour.
    if (box) ids = {idText(box->section), box->key};
    for (const QUuid& card : cards) ids.push_back(idText(card));
    ids.push_back(QString::number(++panelRuns_));
    auto change = [self, cards, box, board, thing = panelThing("fill", ids)](const QString& hex) {
        if (!self) return;
        self->host_.updateMerging(board, thing, [&](Board& b) {
            // Decided anew for each colour: if the box's section leaves the board while the panel
            // is open, fillBox returns false and the cards are filled from then on.
            if (!box || !Fills::fillBox(b, box->section, box->key, hex)) Fills::fillCards(b, cards, hex);
        });
        self->noteFill(hex);
    };
    hooks_.openPanel(ColourRequest{title, readableColour(shown), target, std::move(change)});
}

void BoardColours::sampleColour(const QUuid& card, const QUuid& board) {
    if (!hooks_.sampleScreen) return;
    QPointer<BoardColours> self(this);
    hooks_.sampleScreen([self, card, board](std::optional<QString> hex) {
        // Nothing is cleared for a cancelled or unreadable pick, so an edit that was still merging
        // can go on doing so.
        if (!self || !hex || !Palette::rgb(*hex)) return;
        self->host_.clearLastRecord();
        self->host_.update(board, [&](Board& b) { Fills::setCardText(b, card, *hex); });
    });
}

const std::optional<QString>& BoardColours::lastFill() const { return lastFill_; }

void BoardColours::setLastFill(std::optional<QString> value) { noteFill(std::move(value)); }

void BoardColours::setColourHooks(ColourHooks hooks) { hooks_ = std::move(hooks); }

void BoardColours::setBackdrop(const std::optional<QString>& backdrop, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { b.backdrop = backdrop; });
}

void BoardColours::setGrid(Palette::Grid grid, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        b.grid = grid == Palette::Grid::dots ? std::nullopt : std::optional<Palette::Grid>(grid);
    });
}

void BoardColours::chooseBackdrop(const QUuid& board) {
    const FeatureHost::BoardHandle shown = host_.boardHandle(board);
    // A board that is gone is treated like one without a backdrop. Unlike a swatch card, the panel
    // here is always given a colour.
    const QString start = Backdrops::shownColour(shown ? shown->backdrop : std::nullopt);
    if (!hooks_.openPanel) return;
    QPointer<BoardColours> self(this);
    const QString thing = panelThing("backdrop", {QString::number(++panelRuns_)});
    hooks_.openPanel(ColourRequest{WendleWords::backdropPanelTitle(), start, std::nullopt, [self, board, thing](const QString& hex) {
                                       if (self) self->host_.updateMerging(board, thing, [&](Board& b) { b.backdrop = hex; });
                                   }});
}

BoardColours::Task BoardColours::takeColours(const MediaItem& from, const std::optional<FreeCard>& beside,
                                             const QUuid& board) {
    // Edits that change nothing count as none, so the lookup of the kept image and the read below
    // treat such a picture as unedited.
    const std::optional<PictureEdits> edits =
        from.edits && !from.edits->isNone() ? from.edits : std::optional<PictureEdits>();
    const std::optional<QImage> kept = pictures_.keptImage(from.file, edits);
    const QImage cached = kept.value_or(QImage());
    const std::shared_ptr<Storage>& storage = host_.storage();
    // With no image in memory and no storage there is no path to read from, so the task is over at
    // once and the board is untouched.
    if (!kept && !storage) return Tasks::done();
    // A pasted picture whose file is still being written is read from its bytes.
    const std::optional<QByteArray> pasted = kept ? std::nullopt : pictures_.pasted().bytes(from.file);
    const QString path = storage && !pasted ? storage->url(from.file) : QString();
    // The view's middle is taken when the colours are asked for, so scrolling while the picture is
    // read does not move the row. The card in beside is likewise a copy from that moment.
    const Point centre = host_.camera();
    // The job captures values only and never this, the host or the pictures, which belong to the
    // calling thread. Copying the QImage is cheap, as its pixels are shared. The sources are tried
    // in order: the kept image, the pasted bytes, then the file.
    const QFuture<std::vector<QString>> work = QtConcurrent::run(&PictureReading::pool(), [cached, pasted, path, edits] {
        if (!cached.isNull()) return mainColoursOf(cached);
        // From the file, at the size of the board's largest copy: a photograph
        // of a hundred million pixels is more than a reader may hold whole, and
        // the colours are counted on a far smaller grid.
        const QImage read = pasted ? PictureLook::apply(PictureReading::readWhole(*pasted, !edits), edits)
                                   : PictureReading::readScaledCopy({{}, edits, PictureCopy::steps.back(), 0}, path).image;
        // An empty list stands for a picture that could not be read; the landing below stops on
        // it.
        return read.isNull() ? std::vector<QString>() : mainColoursOf(read);
    });
    using Colours = std::vector<QString>;
    return landing<Colours>(this, work, [this, beside, board, centre](const QFuture<Colours>& f) {
        // A future can finish without a result, and result() has nothing to return then, so the
        // count is checked first.
        const Colours colours = f.resultCount() ? f.result() : Colours();
        if (colours.empty()) return;
        const Point origin = CardMaking::swatchRowOrigin(colours.size(), beside, centre);
        // Filled inside the change and read after update has returned, to mark exactly the cards
        // just added.
        std::vector<QUuid> ids;
        host_.clearLastRecord();
        host_.update(board, [&](Board& b) { ids = CardMaking::addSwatchRow(b, colours, origin); });
        // A row set above or left of the canvas's corner moves the board onto it.
        host_.growIfNeeded(board);
        // The colours are read off the GUI thread: on a board the user has
        // left meanwhile the row lands, and what is picked or typed in on the
        // board in front stays as it is.
        if (host_.boardOnScreen() != board) return;
        host_.setEditing(std::nullopt);
        host_.setSelection(std::nullopt);
        // The new swatches are the pick: a section, shot or box picked before would be what Delete takes.
        host_.setActiveBox(std::nullopt);
        host_.setPickedSection(std::nullopt);
        host_.setPickedShot(std::nullopt);
        host_.setMarked(std::set<QUuid>(ids.begin(), ids.end()));
    });
}

}  // namespace wendle
