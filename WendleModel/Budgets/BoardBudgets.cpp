/*
 * Edits a board's budget lines, receipts and client share through the host, and serves the receipt
 * viewer and the CSV copy. Line and receipt edits pass through one routine that finds the section,
 * hands its budget to a callback and stores the result; clearing the host's last record first
 * makes an edit its own undo step. A receipt file is stored in the background, then lands, is
 * checked by turn number against later ones, and goes on its line. Files an edit drops are given
 * up after that edit.
 */
#include "WendleModel/Budgets/BoardBudgets.h"

#include "Common/Log.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QFileInfo>
#include <QLocale>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace wendle {

namespace {

// Points into the budget's own lines so that a caller can change one in place; the pointer holds
// only until lines are added or removed. Null when no line has the id.
BudgetLine* budgetLineIn(Budget& budget, const QUuid& line) {
    const auto found = std::find_if(budget.lines.begin(), budget.lines.end(),
                                    [&](const BudgetLine& l) { return l.id == line; });
    return found == budget.lines.end() ? nullptr : &*found;
}

// The PDF's bytes stored as they are; none when it is not a PDF within the
// limit, or with the store's reason when it could not be stored.
PhotoIntake::Taken keptPDFReceipt(const QString& path, const std::shared_ptr<Storage>& storage) {
    // Reading goes through the photo intake, so the receipt limit must equal its document limit;
    // changing one alone stops the build.
    static_assert(BoardBudgets::kLargestPDF == PhotoIntake::kDocumentLimit);
    const std::optional<QByteArray> bytes = PhotoIntake::readDocument(path);
    if (!bytes || !bytes->startsWith("%PDF") || !storage) return {};
    try {
        MediaItem receipt(QUuid::createUuid(), storage->saveMedia(*bytes, QStringLiteral("pdf")),
                          BoardBudgets::kPDFAspect, std::nullopt, false);
        receipt.caption = QFileInfo(path).fileName();
        return {receipt, std::nullopt};
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "storing a PDF receipt failed:" << e.what();
        return {std::nullopt, WendleWords::reason(e)};
    }
}

}  // namespace

BoardBudgets::BoardBudgets(FeatureHost& host, DocumentReaderSource& documents, QObject* parent)
    : QObject(parent), host_(host), documents_(documents) {}

// The flag is shared, so a budget PDF still being made on the pool can read it after this object
// has gone.
BoardBudgets::~BoardBudgets() { gone_->store(true); }

// Only reads: the starting budget given for a section without one is not stored. It is the same
// one an edit of that section begins from.
Budget BoardBudgets::budget(const QUuid& section, const QUuid& board) const {
    if (const FeatureHost::BoardHandle b = host_.boardHandle(board))
        for (const BoardSection& s : b->sections)
            if (s.id == section) return s.budget.value_or(Budget::startingOf(s.id));
    return Budget::starting();
}

void BoardBudgets::changeBudget(const QUuid& section, const QUuid& board, const std::function<void(Budget&)>& change) {
    host_.clearLastRecord();
    updateBudget(section, board, change);
}

void BoardBudgets::endTyping() { host_.clearLastRecord(); }

void BoardBudgets::updateBudget(const QUuid& section, const QUuid& board, const std::function<void(Budget&)>& change) {
    host_.update(board, [&](Board& b) {
        const auto found = std::find_if(b.sections.begin(), b.sections.end(),
                                        [&](const BoardSection& s) { return s.id == section; });
        if (found == b.sections.end()) return;
        // The callback works on a copy, and its result is stored even when it changed nothing, so
        // a section that had no budget has one afterwards.
        Budget budget = found->budget.value_or(Budget::startingOf(found->id));
        change(budget);
        found->budget = std::move(budget);
    });
}

QUuid BoardBudgets::addBudgetLine(const QUuid& section, const std::optional<QUuid>& after, const QUuid& board) {
    BudgetLine line(QUuid::createUuid(), {}, std::nullopt, std::nullopt, std::nullopt);
    host_.clearLastRecord();
    updateBudget(section, board, [&](Budget& budget) {
        // The place is looked up inside the callback because iterators belong to the copy being
        // changed. With lines A, B, C and `after` naming A, the new line goes in at index 1.
        auto at = budget.lines.end();
        if (after) {
            const auto found = std::find_if(budget.lines.begin(), budget.lines.end(),
                                            [&](const BudgetLine& l) { return l.id == *after; });
            if (found != budget.lines.end()) at = std::next(found);
        }
        budget.lines.insert(at, line);
    });
    return line.id;
}

void BoardBudgets::removeBudgetLine(const QUuid& line, const QUuid& section, const QUuid& board) {
    std::optional<QString> given;
    host_.clearLastRecord();
    updateBudget(section, board, [&](Budget& budget) {
        // The file name is copied out before the erase, which destroys the line holding it.
        if (const BudgetLine* found = budgetLineIn(budget, line); found && found->receipt) given = found->receipt->file;
        std::erase_if(budget.lines, [&](const BudgetLine& l) { return l.id == line; });
    });
    if (given) host_.giveUpFile(*given);
}

// The extension alone picks the path, so a file named as a PDF that lacks the PDF signature is
// refused, not tried as a photo. The worker gets its own hold on the storage and never touches the
// host.
QFuture<PhotoIntake::Taken> BoardBudgets::keptReceipt(const QString& file) const {
    if (QFileInfo(file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return QtConcurrent::run(&PictureReading::pool(),
                                 [file, storage = host_.storage()] { return keptPDFReceipt(file, storage); });
    return PhotoIntake::importPhotos({PhotoIntake::Input{file, {}}}, host_.storage());
}

QFuture<bool> BoardBudgets::setReceipt(const QString& file, const QUuid& line, const QUuid& section,
                                       const QUuid& board) {
    // Numbered when the file is given, not when it is stored, so turns keep the user's order
    // however long each file takes.
    const quint64 turn = ++turns_;
    QFuture<PhotoIntake::Taken> kept = keeper_ ? keeper_(file) : keptReceipt(file);
    // Shared because a QPromise cannot be copied into the callback. If the callback is dropped
    // without running, the promise goes with it and the future ends cancelled, without a result.
    const auto done = std::make_shared<QPromise<bool>>();
    done->start();
    receiptLandings_.land<PhotoIntake::Taken>(this, kept, [this, line, section, board, turn, done](const QFuture<PhotoIntake::Taken>& f) {
        done->addResult(placeReceipt(f, line, section, board, turn));
        done->finish();
    });
    return done->future();
}

bool BoardBudgets::placeReceipt(const QFuture<PhotoIntake::Taken>& kept, const QUuid& line, const QUuid& section,
                                const QUuid& board, quint64 turn) {
    // Nothing kept (the work ended without a result) is said like a refusal.
    const PhotoIntake::Taken taken = kept.resultCount() ? kept.result() : PhotoIntake::Taken{};
    const std::optional<MediaItem>& receipt = taken.item;
    // Leaves before the turn is recorded, so a failed file blocks nothing: if turn 4 fails, turn 3
    // can still land after it.
    if (!receipt) {
        host_.setProblem(WendleWords::receiptNotKept(taken.storeFailure));
        return false;
    }
    // A receipt given before the one the line has now, and kept after it,
    // is not put on the line: the later one stays.
    auto placed = std::find_if(placed_.begin(), placed_.end(), [&](const auto& p) { return p.first == line; });
    // If turn 5 has landed and turn 4 arrives now, 5 > 4 and turn 4's file is given up. The answer
    // is still true, since that file was stored.
    if (placed != placed_.end() && placed->second > turn) {
        host_.giveUpFile(receipt->file);
        return true;
    }
    if (placed == placed_.end())
        placed_.emplace_back(line, turn);
    else
        placed->second = turn;
    putReceipt(receipt, line, section, board);
    return true;
}

// Serves both placing and removing: with no receipt passed, the line's receipt is cleared and only
// the old file is given up.
void BoardBudgets::putReceipt(const std::optional<MediaItem>& receipt, const QUuid& line, const QUuid& section,
                              const QUuid& board) {
    std::optional<QString> given;
    bool placed = false;
    host_.clearLastRecord();
    updateBudget(section, board, [&](Budget& budget) {
        BudgetLine* found = budgetLineIn(budget, line);
        if (!found) return;
        if (found->receipt) given = found->receipt->file;
        found->receipt = receipt;
        placed = true;
    });
    if (given) host_.giveUpFile(*given);
    // A receipt kept for a line gone meanwhile (or a board away) is used by
    // nothing: its file is given up too rather than left for ever.
    if (receipt && !placed) host_.giveUpFile(receipt->file);
}

void BoardBudgets::removeReceipt(const QUuid& line, const QUuid& section, const QUuid& board) {
    putReceipt(std::nullopt, line, section, board);
}

void BoardBudgets::setBudgetShare(const std::optional<BudgetShare>& share, const QUuid& board) {
    host_.clearLastRecord();
    // The share belongs to the board, not to a section's budget, so this goes to the host
    // directly.
    host_.update(board, [&](Board& b) { b.budgetShare = share; });
}

void BoardBudgets::viewReceipt(const QUuid& line, const QUuid& section, const QUuid& board) {
    setViewingReceipt(ReceiptShown{board, section, line});
}

void BoardBudgets::setViewingReceipt(std::optional<ReceiptShown> value) {
    // Showing the same receipt again, or closing a closed viewer, emits nothing.
    if (value == viewing_) return;
    viewing_ = value;
    emit changed();
}

// Looked up by id at each call and returned as a copy, so an edit or undo made while the viewer is
// open shows at the next call.
std::optional<BudgetLine> BoardBudgets::viewedLine() const {
    if (!viewing_) return std::nullopt;
    const FeatureHost::BoardHandle b = host_.boardHandle(viewing_->board);
    if (!b) return std::nullopt;
    for (const BoardSection& s : b->sections) {
        if (s.id != viewing_->section || !s.budget) continue;
        for (const BudgetLine& l : s.budget->lines)
            if (l.id == viewing_->line) return l;
        return std::nullopt;
    }
    return std::nullopt;
}

bool BoardBudgets::copyBudgetCSV(const QUuid& board, Pasteboard& pasteboard) const {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b) return false;
    // The first budget section alone; one never given a budget leaves the
    // clipboard as it was.
    const auto section = std::find_if(b->sections.begin(), b->sections.end(),
                                      [](const BoardSection& s) { return s.kind == SectionKind::budget; });
    if (section == b->sections.end() || !section->budget) return false;
    Pasteboard::Contents contents;
    // Numbers follow the application's default locale at the moment of copying.
    contents.text = section->budget->csv(QLocale());
    pasteboard.write(contents);
    return true;
}

}  // namespace wendle
