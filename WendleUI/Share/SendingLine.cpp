/*
 * Shows a running send as words beside a thin bar. Both are set from the same SendProgress in one
 * call, so they cannot tell different stories.
 */
#include "WendleUI/Share/SendingLine.h"

#include "WendleUI/Small/PlanningLabel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QProgressBar>
#include <cmath>

namespace wendle {

namespace {
constexpr int kSendingBarWidth = 120;
constexpr int kSendingBarSteps = 1000;
}  // namespace

SendingLine::SendingLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sendingLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(9.5);
    words_ = new PlanningLabel(QString(), digits, Planning::inkSoft(), this);
    words_->setWordWrap(true);
    // Stretch 1 gives the words the width that the fixed bar leaves, and they wrap inside it.
    row->addWidget(words_, 1);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, kSendingBarSteps);
    bar_->setTextVisible(false);
    bar_->setFixedSize(kSendingBarWidth, 6);
    row->addWidget(bar_, 0, Qt::AlignVCenter);
}

void SendingLine::showProgress(const SendProgress& progress) {
    words_->setText(progress.text());
    words_->setAccessibleName(progress.text());
    // QProgressBar takes whole numbers only, so the fraction is scaled to thousandths and rounded:
    // 0.0625 gives 62.5, shown as step 63.
    bar_->setValue(int(std::lround(progress.fraction() * kSendingBarSteps)));
}

QString SendingLine::text() const { return words_->text(); }

}  // namespace wendle
