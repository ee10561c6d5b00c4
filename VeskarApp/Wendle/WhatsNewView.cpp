/*
 * Lays out the what's-new content from the shared intro pieces and ends it with two buttons that
 * run the callbacks given to the constructor. The view closes no window and switches no area
 * itself; that is left to those callbacks. Its size is fixed as the last step, because the height
 * depends on everything added to the column before.
 */
#include "VeskarApp/Wendle/WhatsNewView.h"

#include "VeskarApp/Wendle/SampleBoard.h"
#include "VeskarApp/Wendle/WendleIntroParts.h"
#include "VeskarUI/Kit/ButtonKeys.h"
#include "VeskarUI/Kit/SetupButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

// The version is upper-cased along with the words: "2.0b1" gives "NEW IN VESKAR 2.0B1". An empty
// version leaves no trailing blank.
QString WhatsNewView::eyebrow(const QString& version) {
    const QString plain = QStringLiteral("New in Veskar");
    return (version.isEmpty() ? plain : plain + u' ' + version).toUpper();
}

WhatsNewView::WhatsNewView(std::function<void()> later, std::function<void()> openBoards, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("whatsNewView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    column->addWidget(WendleIntroParts::meetHeader(eyebrow(QCoreApplication::applicationVersion()), 6, this));
    // 436 is the width inside the margins: 500 - 2 × 32. A change to either needs a change here.
    column->addWidget(new SampleBoard(436, this));
    column->addWidget(WendleIntroParts::featureRows(
        WendleIntroParts::meetFeatures({QStringLiteral("checkmark.shield"), QStringLiteral("Your cards and drives are untouched."),
                                        QStringLiteral("Veskar works just as before.")}),
        13, 9, this));
    QLabel* where = WendleIntroParts::secondaryLine(
        QStringLiteral("Find it any time at the bottom of the sidebar: Veskar Wendle \u00b7 Click to toggle."), 12, this);
    where->setObjectName(QStringLiteral("whereToFind"));
    column->addWidget(where);
    // Takes up spare height, so the buttons stay at the bottom when the content needs less than
    // the full 620.
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    later_ = new SetupButton(false, laterTitle, this);
    later_->setObjectName(QStringLiteral("later"));
    later_->setCancel(true);  // Escape: the window goes, nothing else changes
    // The button keeps the callback for its own lifetime; an empty one makes the click do nothing.
    connect(later_, &SetupButton::clicked, this, [run = std::move(later)] {
        if (run) run();
    });
    buttons->addWidget(later_);
    openBoards_ = new SetupButton(true, openBoardsTitle, this);
    openBoards_->setObjectName(QStringLiteral("openBoards"));
    openBoards_->setDefault(true);
    connect(openBoards_, &SetupButton::clicked, this, [run = std::move(openBoards)] {
        if (run) run();
    });
    buttons->addWidget(openBoards_);
    column->addLayout(buttons);
    new ButtonKeys(this);
    // 500 × 620, or taller where the desktop's font wraps the rows to more lines: never cut.
    setFixedSize(fixedSize.width(), std::max(fixedSize.height(), column->heightForWidth(fixedSize.width())));
}

void WhatsNewView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
}
