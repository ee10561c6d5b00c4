#pragma once
#include "WendleModel/DocumentCards/OpenFile.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>

class QLabel;
class QTextEdit;
class QPushButton;
class QVBoxLayout;

namespace wendle {

class CrumbTitle;
class PdfPagesView;
class WendleModel;

// The document viewer: the open document card's title and "Done" (Return
// too), then its kept document, a PDF as its pages, any other document as
// its plain text (selectable, never edited), or "This document couldn't be
// read.". It only reads. The card is looked up again whenever the boards
// change: a card deleted while open leaves "Document" and nothing below.
class FileViewer final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 820;
    static constexpr int kHeight = 760;
    static constexpr int kTextWidth = 680;

    FileViewer(WendleModel& model, OpenFile open, QWidget* parent = nullptr);
    // Shown while the model's documents have an open file, one viewer per card.
    static void registerWith(SheetPresenter& presenter);

    CrumbTitle* titleLabel() const { return title_; }
    QPushButton* doneButton() const { return done_; }
    // What shows the document: none until it is known, or when there is none.
    PdfPagesView* pagesView() const { return pages_; }
    QTextEdit* textView() const { return text_; }

protected:
    // The header's symbol takes the ink of a new palette.
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void follow();
    void showDocument(const QString& file);
    void tintMark();

    WendleModel& model_;
    OpenFile open_;
    QVBoxLayout* body_ = nullptr;
    QLabel* mark_ = nullptr;
    CrumbTitle* title_ = nullptr;
    QPushButton* done_ = nullptr;
    QWidget* shown_ = nullptr;  // the document's view, once made
    PdfPagesView* pages_ = nullptr;
    QTextEdit* text_ = nullptr;
};

}  // namespace wendle
