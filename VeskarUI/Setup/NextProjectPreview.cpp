/*
 * Shows what the current setup would make of a card with the ticked kinds of media: a heading,
 * scrolled lines, three boxes and a path at the foot. The constructor builds the frame once, and
 * present() renews the line rows and the path from a single list of preview lines. The card is
 * shared by reference: a tick writes to it, cardChanged() presents the open setup again, and
 * present() reads the card back into the boxes.
 */
#include "VeskarUI/Setup/NextProjectPreview.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Pieces.h"
#include "VeskarUI/Kit/SetupFlowRow.h"
#include "VeskarUI/Kit/Slot.h"
#include "VeskarUI/Setup/FooterName.h"
#include "VeskarUI/Setup/PreviewLineRow.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

// Model and card are kept as references, so both must outlive the panel.
NextProjectPreview::NextProjectPreview(AppModel& model, PreviewCard& card, QWidget* parent)
    : QWidget(parent), model_(model), card_(card) {
    setObjectName(QStringLiteral("nextProjectPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(16, 14, 16, 8);
    header->setSpacing(2);
    // A long drive's name wraps the heading onto a second line, then ends in "…".
    heading_ = limitedLabel(2, Look::font(13, QFont::DemiBold), 1.0, this);
    heading_->setObjectName(QStringLiteral("previewHeading"));
    header->addWidget(heading_);
    header->addWidget(inkLabel(WizardTexts::previewSubtitle(), Look::font(11.5), Look::secondary, this));
    auto* legend = new QHBoxLayout;
    legend->setContentsMargins(0, 4, 0, 0);
    legend->setSpacing(6);
    legend->addWidget(new Slot(WizardTexts::previewSlotSample(), 10.5, this));
    legend->addWidget(inkLabel(WizardTexts::previewSlotMeaning(), Look::font(11), Look::secondary, this), 1);
    header->addLayout(legend);
    column->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    inner->setObjectName(QStringLiteral("previewLines"));
    lines_ = new QVBoxLayout(inner);
    lines_->setContentsMargins(8, 4, 8, 4);
    lines_->setSpacing(1);
    // Must stay the last item: it holds the lines at the top, and present() inserts each row just
    // before it.
    lines_->addStretch(1);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addWidget(divider(this));

    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(16, 10, 16, 10);
    cardRow->setSpacing(10);
    // The panel is narrow: the lead takes two lines rather than being cut.
    QLabel* lead = plainLabel(WizardTexts::previewCardLead(), Look::font(12), Look::secondary, this);
    lead->setWordWrap(true);
    cardRow->addWidget(lead, 1);
    // The pointer to member ties a box to its field of the card, for the first state as well as
    // for later toggles, so one lambda serves all three boxes.
    const auto box = [&](const QString& text, bool PreviewCard::*field) {
        auto* b = new QCheckBox(text, this);
        b->setAccessibleName(text);
        b->setFont(Look::font(12));
        b->setChecked(card_.*field);
        connect(b, &QCheckBox::toggled, this, [this, field](bool on) {
            card_.*field = on;
            cardChanged();
        });
        cardRow->addWidget(b);
        return b;
    };
    video_ = box(WizardTexts::previewCardVideo(), &PreviewCard::video);
    photo_ = box(WizardTexts::previewCardPhotos(), &PreviewCard::photo);
    audio_ = box(WizardTexts::previewCardAudio(), &PreviewCard::audio);
    column->addLayout(cardRow);
    column->addWidget(divider(this));

    auto* foot = new QVBoxLayout;
    foot->setContentsMargins(16, 10, 16, 10);
    foot->setSpacing(3);
    foot->addWidget(plainLabel(WizardTexts::previewFooterLead(), Look::font(11.5), Look::secondary, this));
    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("previewFooter"));
    path_ = new SetupFlowRow(4, footer_);
    foot->addWidget(footer_);
    column->addLayout(foot);
}

// A tick alters the card and not the model, so the panel refreshes itself from the setup the model
// holds. With no folder setup open it stays as it is.
void NextProjectPreview::cardChanged() {
    if (const auto& f = model_.setup().folderSetup()) present(*f);
}

void NextProjectPreview::present(const AppModel::FolderSetup& f) {
    const QString heading = WizardTexts::previewHeading(f);
    if (heading_->text() != heading) heading_->setText(heading);
    // Without this, setChecked() could emit toggled, which writes to the card and calls present()
    // from within itself before all three boxes are set.
    for (QCheckBox* b : {video_, photo_, audio_}) b->blockSignals(true);
    video_->setChecked(card_.video);
    photo_->setChecked(card_.photo);
    audio_->setChecked(card_.audio);
    for (QCheckBox* b : {video_, photo_, audio_}) b->blockSignals(false);

    const std::vector<PreviewLines::Line> lines = PreviewLines::lines(f, card_, model_.now());
    for (PreviewLineRow* r : rows_) {
        // Hidden at once, because deleteLater() leaves the row in place until the event loop runs
        // and it would show beside the new ones.
        r->hide();
        r->deleteLater();
    }
    rows_.clear();
    QWidget* inner = lines_->parentWidget();
    for (const PreviewLines::Line& line : lines) {
        // The third argument is true for a line whose page is the one now open. A line without a
        // page gives false, and the test for it comes before the dereference.
        auto* r = new PreviewLineRow(line, f.isComputer, line.page && *line.page == f.page, inner);
        lines_->insertWidget(lines_->count() - 1, r);
        r->show();
        rows_.push_back(r);
    }

    // takeAt() hands over the layout item but does not delete its widget, so the two are disposed
    // of separately. Taking index 0 until null comes back empties the path.
    while (QLayoutItem* item = path_->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    // These pointers lead to widgets just handed to deleteLater(), so they are dropped before the
    // loop at the end calls setPath() on what the list holds.
    names_.clear();
    const auto path = PreviewLines::footerPath(lines);
    QStringList names;
    if (!path) {
        QLabel* dash = plainLabel(WizardTexts::previewNoPath(), Look::font(12.5, QFont::Medium), 1.0, footer_);
        path_->addWidget(dash);
        dash->show();
        names << WizardTexts::previewNoPath();
    } else {
        for (size_t i = 0; i < path->size(); ++i) {
            const PreviewLines::Line& line = (*path)[i];
            auto* item = new QWidget(footer_);
            auto* row = new QHBoxLayout(item);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(4);
            if (line.pieces) {
                auto* pieces = new Pieces(*line.pieces, 12.5, QFont::Medium, item);
                pieces->letGiveWay();
                row->addWidget(pieces);
            } else {
                names_.push_back(new FooterName(line.name, Look::font(12.5, QFont::Medium), item));
                row->addWidget(names_.back());
            }
            // The separator shares an item with the name before it, so the flow row places the two
            // as one. The last name gets none: three names have two separators.
            if (i + 1 < path->size())
                row->addWidget(plainLabel(QStringLiteral("\u203A"), Look::font(12.5), Look::secondary, item));
            path_->addWidget(item);
            item->show();
            names << line.name;
        }
    }
    footerText_ = names.join(QStringLiteral(" \u203A "));
    // The whole path is known once the names are joined, hence a second pass: with "Work" and
    // "2030", both names receive "Work › 2030".
    for (FooterName* name : names_) name->setPath(footerText_);
    footer_->updateGeometry();
}

QString NextProjectPreview::footerText() const { return footerText_; }

void NextProjectPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The outline is 1 wide and centred on its path, so the inset of half a pixel keeps it within
    // the widget instead of having its outer half cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(shape, Look::tileFill(palette()));
    p.setPen(QPen(Look::ink(palette(), 0.08), 1.0));
    p.drawPath(shape);
}
