#include "WendleUI/Documents/FileViewer.h"

#include "Common/FollowedFuture.h"
#include "Common/Tasks.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Documents/DocumentWords.h"
#include "WendleUI/Documents/PdfPagesView.h"
#include "WendleUI/Small/CrumbTitle.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/SheetFrame.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextBlockFormat>
#include <QThreadPool>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

namespace {

// A line longer than this is shown as blocks of at most this many characters,
// each broken after a space in its second half where there is one: a single
// block of millions of characters is laid out on the GUI thread at once, for
// minutes.
constexpr qsizetype kLongestShownBlock = 10'000;

QString inShortBlocks(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / kLongestShownBlock + 1);
    QStringView rest(text);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(u'\n');
        QStringView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QStringView() : rest.sliced(end + 1);
        while (line.size() > kLongestShownBlock) {
            qsizetype cut = line.first(kLongestShownBlock).lastIndexOf(u' ') + 1;
            if (cut <= kLongestShownBlock / 2) cut = kLongestShownBlock;
            if (line[cut - 1].isHighSurrogate()) --cut;
            out += line.first(cut);
            out += u'\n';
            line = line.sliced(cut);
        }
        out += line;
        if (end >= 0) out += u'\n';
    }
    return out;
}

}  // namespace

FileViewer::FileViewer(WendleModel& model, OpenFile open, QWidget* parent)
    : QDialog(parent), model_(model), open_(std::move(open)) {
    setObjectName(QStringLiteral("fileViewer"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kHeight);
    mark_ = new QLabel(this);
    mark_->setObjectName(QStringLiteral("documentMark"));
    tintMark();
    // A long name is cut short with "…" where the row ends, "Done" kept whole beside it.
    title_ = new CrumbTitle(planningFont(14, QFont::DemiBold), Planning::ink(), this);
    title_->setWhole(DocumentWords::document());
    const SheetFrame frame = SheetFrame::make(*this, title_, DocumentWords::done(), 14, 8);
    frame.header->insertWidget(0, mark_);
    done_ = frame.done;
    body_ = frame.body;

    connect(done_, &QPushButton::clicked, this, [this] { model_.documents().setOpenFile(std::nullopt); });
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::boards) follow();
    });
    follow();
}

void FileViewer::follow() {
    open_ = model_.documents().openFile().value_or(open_);
    const std::optional<FreeCard> card = model_.documents().openCard();
    setWindowTitle(Look::plainTitle(card ? card->title : DocumentWords::document()));
    title_->setWhole(card ? card->title : DocumentWords::document());
    const std::optional<QString> file = card ? model_.documents().fileOf(*card) : std::nullopt;
    if (!file) {
        // The card or its document is gone: only the header and the divider.
        if (shown_) shown_->hide();
        return;
    }
    if (!shown_) {
        showDocument(*file);
        // The document has the keyboard as it opens: paging keys move through
        // it, where on "Done" they did nothing and Space closed the sheet.
        // Return still closes it.
        shown_->setFocus(Qt::OtherFocusReason);
    }
    shown_->show();
}

void FileViewer::showDocument(const QString& file) {
    if (QFileInfo(file).suffix().toLower() == u"pdf") {
        pages_ = new PdfPagesView(model_.documents(), file, this);
        shown_ = pages_;
        body_->addWidget(pages_, 1);
        return;
    }
    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("documentText"));
    text_->setReadOnly(true);
    text_->setAcceptRichText(false);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setFont(planningFont(13.5));
    // At most 680 wide inside its 28 points of padding, from the leading edge.
    text_->document()->setDocumentMargin(28);
    text_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    text_->setLineWrapColumnOrWidth(kTextWidth + 2 * 28);
    text_->viewport()->setAutoFillBackground(false);
    text_->setFocusPolicy(Qt::StrongFocus);
    shown_ = text_;
    body_->addWidget(text_, 1);
    using Read = std::optional<QString>;
    const QFuture<Read> read = Tasks::followed(
        this, model_.documents().readBrief(QUrl::fromLocalFile(file)),
        [](const Read& text) { return text ? Read(inShortBlocks(*text)) : text; }, QThreadPool::globalInstance());
    Tasks::whenFinished<Read>(this, read, [this](const QFuture<Read>& f) {
        const Read text = f.resultCount() ? f.result() : std::nullopt;
        // Spaced in a document of its own, then shown: spacing the lines of the
        // document on show holds the window for minutes with a long text.
        auto* shown = new QTextDocument(text_);
        shown->setUndoRedoEnabled(false);
        shown->setDefaultFont(text_->font());
        shown->setDocumentMargin(text_->document()->documentMargin());
        shown->setPlainText(text ? *text : DocumentWords::unreadable());
        // 3 points between lines.
        QTextCursor all(shown);
        all.select(QTextCursor::Document);
        QTextBlockFormat spaced;
        spaced.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
        all.mergeBlockFormat(spaced);
        text_->setDocument(shown);
    });
}

void FileViewer::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 11;
    row.name = QStringLiteral("document");
    row.wanted = [](WendleModel& m) { return m.documents().openFile().has_value(); };
    row.key = [](WendleModel& m) {
        return m.documents().openFile() ? m.documents().openFile()->card.toString() : QString();
    };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* {
        return new FileViewer(m, m.documents().openFile().value_or(OpenFile{}), parent);
    };
    row.dismissed = [](WendleModel& m) { m.documents().setOpenFile(std::nullopt); };
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.documents(), &BoardDocuments::changed, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

void FileViewer::tintMark() {
    mark_->setPixmap(Look::tinted(QStringLiteral("doc.text"), Planning::inkSoft().in(this), 16, devicePixelRatioF()));
}

void FileViewer::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) tintMark();
}

void FileViewer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::surface().in(this));
}

}  // namespace wendle
