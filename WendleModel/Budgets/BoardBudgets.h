#pragma once
#include "WendleCore/Production/Budget.h"
#include "WendleModel/Budgets/BudgetPrint.h"
#include "WendleModel/Drawings.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Pasteboard.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PhotoLandings.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace wendle {

class DocumentReaderSource;

// A board's budget sections: their lines and amounts changed, receipts kept
// from photos and PDFs, and what a client sees of the budget. Every change is
// an undo step of the board's project through the host's one change path;
// typing merges, while adding and removing lines, receipts and the share are
// steps of their own. A receipt file an edit stops using is given up (deleted
// at quit when nothing uses it), so Undo always finds it. Files are read on
// the picture pool; work still going when the budgets go lands nowhere.
// The budget's PDF is gathered and painted there too, PDF receipts parsed
// only by the document reader's copies.
class BoardBudgets final : public QObject {
    Q_OBJECT

public:
    // A PDF receipt of more bytes is refused; one of exactly this many is kept.
    static constexpr qint64 kLargestPDF = 60'000'000;
    // The page shape a PDF receipt is shown in.
    static constexpr double kPDFAspect = 1 / 1.414;

    // The line whose receipt the receipt viewer shows.
    struct ReceiptShown {
        QUuid board;
        QUuid section;
        QUuid line;
        bool operator==(const ReceiptShown&) const = default;
    };

    BoardBudgets(FeatureHost& host, DocumentReaderSource& documents, QObject* parent = nullptr);

    ~BoardBudgets() override;

    // The budget of the board's first section with the id, the starting
    // budget when the board, the section or its budget is missing.
    Budget budget(const QUuid& section, const QUuid& board) const;

    // The budget of the board's first section with the id changed in place (a
    // section without a budget starts from the starting budget); nothing for
    // an unknown section. Typing in a run merges into one undo step.
    void updateBudget(const QUuid& section, const QUuid& board, const std::function<void(Budget&)>& change);
    // The same as a discrete change (a switch, a column, the currency): an
    // undo step of its own, never merged with typing before it.
    void changeBudget(const QUuid& section, const QUuid& board, const std::function<void(Budget&)>& change);
    // The keyboard left a cell of a budget for good: what is typed next, in
    // any cell, is an undo step of its own, not merged into that cell's.
    void endTyping();
    // A blank line right after `after`, or at the end when there is no such
    // line. Gives the new line's id, also when nothing was added.
    QUuid addBudgetLine(const QUuid& section, const std::optional<QUuid>& after, const QUuid& board);
    // Every line with the id goes; the first one's receipt file is given up.
    void removeBudgetLine(const QUuid& line, const QUuid& section, const QUuid& board);
    // The file kept as the line's receipt: a PDF (by its extension in any
    // case) of at most kLargestPDF bytes that starts "%PDF", stored as it is
    // with its file name as caption; anything else as a photo, stored as the
    // board's JPEG. Only a regular file is read (a link followed), its size
    // taken first, off the GUI thread. Then the line takes it in one undo
    // step and a receipt it replaces is given up. False, with the reason said
    // to the user, when the file could not be kept; true once it is stored,
    // also when the line has gone meanwhile (the stored file then given up).
    // Files given to one line in quick turn land as they were given: the
    // last given is the line's receipt, whichever is stored first, and an
    // earlier one stored after it is given up.
    QFuture<bool> setReceipt(const QString& file, const QUuid& line, const QUuid& section, const QUuid& board);
    // The line's receipt goes, its file given up.
    void removeReceipt(const QUuid& line, const QUuid& section, const QUuid& board);
    // What a client sees of the board's budget (none: nothing of it).
    void setBudgetShare(const std::optional<BudgetShare>& share, const QUuid& board);

    // The budget of the board's first budget section as PDF bytes: every
    // filled line (whatever the client sees) on table pages, then a page for
    // each receipt picture (a photo with its edits; up to 20 pages of a PDF
    // receipt, drawn by the document reader), numbered and painted by the
    // page painter the views install. The board, the studio settings and the
    // locale are taken now; the rest runs on the picture pool as one flow.
    // None for an unknown board, no budget section, a budget never stored or
    // without content, no painter, or a PDF that cannot be written; none too
    // once the future is cancelled (the board closed) or the budgets go. A
    // receipt that cannot be read adds no page, and is counted with the bytes.
    QFuture<Drawings::Paper> budgetPDF(const QUuid& board);
    // Whether the board has a budget that PDF would print: its first budget
    // section's, stored, with content.
    static bool printsBudget(const Board& board);
    void setPagePainter(BudgetPagePainter painter);
    // ---- The receipt viewer ----
    // The viewer opens on the line's receipt; none closes it. Said by `changed`.
    const std::optional<ReceiptShown>& viewingReceipt() const { return viewing_; }
    void viewReceipt(const QUuid& line, const QUuid& section, const QUuid& board);
    void setViewingReceipt(std::optional<ReceiptShown> value);
    // The line the viewer shows, as the board holds it now; none once it is gone.
    std::optional<BudgetLine> viewedLine() const;

    // ---- Export ----
    // The first budget section's budget as CSV text on the clipboard; false,
    // the clipboard untouched, when the board has no budget section or that
    // section was never given a budget.
    bool copyBudgetCSV(const QUuid& board, Pasteboard& pasteboard) const;

    // How a given file becomes a stored receipt; tests put their own in to
    // hold one open. Unset: the PDF or photo intake described at setReceipt.
    using ReceiptKeeper = std::function<QFuture<PhotoIntake::Taken>(const QString& file)>;
    void setReceiptKeeper(ReceiptKeeper keeper) { keeper_ = std::move(keeper); }
    // The receipts being kept, put on their lines at once when quitting.
    PhotoLandings& receiptLandings() { return receiptLandings_; }

signals:
    void changed();

private:
    // The first line with the id: its receipt replaced by `receipt`, the old
    // receipt's file given up.
    void putReceipt(const std::optional<MediaItem>& receipt, const QUuid& line, const QUuid& section,
                    const QUuid& board);
    QFuture<PhotoIntake::Taken> keptReceipt(const QString& file) const;
    // The kept receipt put on its line unless a later one was given; false when none was kept.
    bool placeReceipt(const QFuture<PhotoIntake::Taken>& kept, const QUuid& line, const QUuid& section,
                      const QUuid& board, quint64 turn);

    FeatureHost& host_;
    DocumentReaderSource& documents_;
    BudgetPagePainter painter_;
    // Raised when the budgets go: a PDF being made gives none.
    std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
    std::optional<ReceiptShown> viewing_;
    ReceiptKeeper keeper_;
    PhotoLandings receiptLandings_;
    // Each line given a receipt: the turn of the one it was given last.
    std::vector<std::pair<QUuid, quint64>> placed_;
    quint64 turns_ = 0;
};

}  // namespace wendle
