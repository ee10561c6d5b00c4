/*
 * Builds the intro's welcome page in one pass, from top to bottom, in the constructor. The helpers
 * above it make the three demo cards alike, each taking over the widget it is given to show. The
 * news is read once, while the page is built, so a later change to it does not reach a page
 * already made.
 */
#include "VeskarUI/Intro/WelcomeStep.h"
#include "VeskarModel/IntroExtras.h"

#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroTile.h"
#include "VeskarUI/Intro/Pill.h"
#include "VeskarUI/Intro/VeskarMark.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* centred(QLabel* label) {
    // Top alignment keeps the text under what precedes it when the layout gives the label more
    // height than it needs.
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// One of the three cards: a top element 30 high, a title and a caption.
IntroTile* demoCard(QWidget* top, const QString& title, const QString& caption, QWidget* parent) {
    auto* card = new IntroTile(QMargins(8, 14, 8, 12), 8, parent);
    // The pills arrive without a parent, so the card takes them here; adding one to the row's
    // layout then hands it on to topRow.
    top->setParent(card);
    auto* topRow = new QWidget(card);
    // One height for a symbol and a pill alike, so that the titles of the three cards start on the
    // same line.
    topRow->setFixedHeight(30);
    auto* holder = new QHBoxLayout(topRow);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(top, 0, Qt::AlignCenter);
    card->column()->addWidget(topRow);
    card->column()->addWidget(centred(inkLabel(title, Look::font(13, QFont::DemiBold), 1.0, card)));
    card->column()->addWidget(
        centred(inkLabel(caption, Look::font(11.5), Look::secondary, card)));
    // Takes up the spare height of a card stretched to match a taller neighbour, leaving its texts
    // at the top.
    card->column()->addStretch(1);
    return card;
}

}  // namespace

WelcomeStep::WelcomeStep(AppModel& model, QWidget* parent) : IntroPage(parent) {
    setObjectName(QStringLiteral("welcomeStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // Paired with the stretch above the buttons: the two share the spare height, so the content
    // sits in the middle and the buttons at the foot.
    column->addStretch(1);
    // 76 is the tile's width; with the bitmap's margin the widget takes 94 pixels a side (76 *
    // 1024 / 824, rounded).
    column->addWidget(new VeskarMark(76, this), 0, Qt::AlignHCenter);
    column->addWidget(centred(inkLabel(QStringLiteral("Welcome to Veskar"), Look::font(32, QFont::Bold), 1.0, this)));
    QLabel* pitch = centred(inkLabel(QStringLiteral("Know every card is safely on your drive before you format it."),
                                     Look::font(15), Look::secondary, this));
    // 400 wide, growing in height rather than being cut: centred by stretches,
    // since an aligned item gets no height for its width.
    pitch->setFixedWidth(400);
    // Measured for the same 400 as the fixed width, and after the font is set; a change of width
    // must be made in both lines.
    pitch->setMinimumHeight(pitch->heightForWidth(400));
    auto* pitchRow = new QHBoxLayout;
    pitchRow->addStretch(1);
    pitchRow->addWidget(pitch);
    pitchRow->addStretch(1);
    column->addLayout(pitchRow);

    auto* sdcard = new SymbolLabel(QStringLiteral("sdcard"), [](const QPalette& p) { return Look::ink(p); }, 22, this);
    auto* demo = new QHBoxLayout;
    // These 4 pixels add to the column's spacing of 14, so the cards stand 18 below the sentence.
    demo->setContentsMargins(0, 4, 0, 0);
    demo->setSpacing(8);
    demo->addWidget(demoCard(sdcard, QStringLiteral("Plug in a card"), QStringLiteral("Veskar opens by itself"), this), 1);
    demo->addWidget(demoCard(new Pill(QStringLiteral("38 missing"), Status::red), QStringLiteral("See what's missing"),
                             QStringLiteral("Every clip checked"), this), 1);
    demo->addWidget(demoCard(new Pill(QStringLiteral("Backed"), Status::green), QStringLiteral("Copy, then format"),
                             QStringLiteral("Copied and proven"), this), 1);
    column->addLayout(demo);

    // Without news no box is made and news_ stays null, which callers of news() must allow for.
    if (IntroExtras::news) {
        auto* box = new IntroTile(QMargins(14, 10, 14, 10), 0, this);
        news_ = new QLabel(box);
        news_->setObjectName(QStringLiteral("introNews"));
        // Markdown for its bold; links and pictures are not followed.
        news_->setTextFormat(Qt::MarkdownText);
        news_->setTextInteractionFlags(Qt::NoTextInteraction);
        news_->setText(*IntroExtras::news);
        news_->setFont(Look::font(13));
        news_->setWordWrap(true);
        box->column()->addWidget(news_);
        column->addWidget(box);
    }
    QLabel* time = inkLabel(QStringLiteral("Setup takes about a minute."), Look::font(12), Look::secondary, this);
    column->addWidget(centred(time));
    column->addStretch(1);
    buttons_ = new IntroButtons(model, 1, QStringLiteral("Get started"), this);
    column->addWidget(buttons_);
}
