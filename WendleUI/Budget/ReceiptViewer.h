#pragma once
#include "WendleCore/Production/Budget.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>
#include <optional>

class LineLimitedLabel;
class QPushButton;
class QVBoxLayout;

namespace wendle {

class PdfPagesView;
class ReceiptPhoto;
class WendleModel;

// The receipt kept for one budget line: its caption (or "Receipt") on one
// line and "Done" (Return too), a divider, then a PDF as its pages at the
// view's width (read by the document reader's helper, never in the program),
// a photo fitted with its aspect, or nothing. It only shows: nothing in the
// budget or the store changes. A line or receipt that goes while it is open
// leaves the title bar and the divider.
class ReceiptViewer final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLeastWidth = 520;
    static constexpr int kLeastHeight = 640;

    explicit ReceiptViewer(WendleModel& model, QWidget* parent = nullptr);
    // Shown while the model's budgets view a line's receipt, one viewer per line.
    static void registerWith(SheetPresenter& presenter);

    LineLimitedLabel* titleLabel() const { return title_; }
    QPushButton* doneButton() const { return done_; }
    // What shows the receipt: none for a line without one.
    PdfPagesView* pagesView() const { return pages_; }
    ReceiptPhoto* photoView() const { return photo_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void showReceipt(const MediaItem& receipt, bool pdf);

    WendleModel& model_;
    QVBoxLayout* body_ = nullptr;
    LineLimitedLabel* title_ = nullptr;
    QPushButton* done_ = nullptr;
    QWidget* shown_ = nullptr;
    std::optional<QString> shownFile_;
    PdfPagesView* pages_ = nullptr;
    ReceiptPhoto* photo_ = nullptr;
};

}  // namespace wendle
