/*
 * Keeps a window-modal dialog in step with the receipt the model says is being viewed. The
 * constructor builds the frame and subscribes to the boards field; follow() then re-reads the line
 * on a change and lets showReceipt() make the PDF or photo view when none is up. Closing runs
 * through the model too: Done clears the viewed receipt, the same state that registerWith() gives
 * the presenter to open, key and dismiss the dialog by.
 */
#include "WendleUI/Budget/ReceiptViewer.h"

#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Budget/ReceiptPhoto.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Documents/PdfPagesView.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/SheetFrame.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

ReceiptViewer::ReceiptViewer(WendleModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("receiptViewer"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(kLeastWidth, kLeastHeight);
    resize(kLeastWidth, kLeastHeight);
    title_ = new LineLimitedLabel(1, this);
    title_->setFont(planningFont(13, QFont::DemiBold));
    title_->setForegroundRole(QPalette::WindowText);
    // It yields its width to "Done", which keeps its place at the right.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const SheetFrame frame = SheetFrame::make(*this, title_, BudgetWords::done(), 12, 6);
    frame.header->setAlignment(title_, Qt::AlignVCenter);
    done_ = frame.done;
    body_ = frame.body;

    connect(done_, &QPushButton::clicked, this, [this] { model_.budgets().setViewingReceipt(std::nullopt); });
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { follow(); });
    // Needs title_ and body_ set, as follow() writes the title and may add a view to the body.
    follow();
}

void ReceiptViewer::follow() {
    const std::optional<BudgetLine> line = model_.budgets().viewedLine();
    const std::optional<MediaItem> receipt = line ? line->receipt : std::nullopt;
    const QString title = receipt && receipt->caption ? *receipt->caption : BudgetWords::receipt();
    setWindowTitle(Look::plainTitle(title));
    title_->setText(title);
    // When the receipt goes, shown_ is kept hidden and shownFile_ still names its file, so the
    // same file coming back shows the old view again instead of making a new one.
    if (shown_ && (!receipt || receipt->file != shownFile_)) {
        // Gone or replaced: only the title bar and the divider.
        shown_->hide();
        // Only a replacement drops the old view. deleteLater() waits for the event loop, so the
        // pointers are cleared now: the test below then builds a new view, and pagesView() and
        // photoView() don't return the old one.
        if (receipt) {
            shown_->deleteLater();
            shown_ = nullptr;
            pages_ = nullptr;
            photo_ = nullptr;
        }
    }
    if (receipt && !shown_) showReceipt(*receipt, line->receiptIsPDF());
    else if (receipt) shown_->show();
}

void ReceiptViewer::showReceipt(const MediaItem& receipt, bool pdf) {
    // Without storage shown_ stays null, so the next follow() tries again.
    if (!model_.storage()) return;
    shownFile_ = receipt.file;
    if (pdf) {
        pages_ = new PdfPagesView(model_.documents(), model_.storage()->url(receipt.file), this);
        // A receipt file that can't be read leaves the view empty.
        pages_->setSaysUnreadable(false);
        shown_ = pages_;
    } else {
        photo_ = new ReceiptPhoto(model_, receipt, this);
        shown_ = photo_;
    }
    body_->addWidget(shown_, 1);
}

void ReceiptViewer::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 13;
    row.name = QStringLiteral("receipt");
    row.wanted = [](WendleModel& m) { return m.budgets().viewingReceipt().has_value(); };
    row.key = [](WendleModel& m) {
        return m.budgets().viewingReceipt() ? m.budgets().viewingReceipt()->line.toString() : QString();
    };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* { return new ReceiptViewer(m, parent); };
    row.dismissed = [](WendleModel& m) { m.budgets().setViewingReceipt(std::nullopt); };
    // The context object ends the connection when it is destroyed.
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.budgets(), &BoardBudgets::changed, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

void ReceiptViewer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::surface().in(this));
}

}  // namespace wendle
