/*
 * Lays out a centred column with a moon, a heading, an explanation and a button that switches
 * checks on again. install() hands MainView a factory for its asleep page, so a view is built with
 * the model and parent given to that factory. The view keeps no on or off state: a click goes
 * straight to the model.
 */
#include "VeskarUI/ChecksOff/AsleepView.h"

#include "Common/PlatformWords.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/MainWindow/MainView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString& AsleepView::detail() {
    // Put together on the first call and kept for the life of the program, so the returned
    // reference stays valid.
    static const QString text = QStringLiteral("Veskar isn't checking cards or drives, copying footage or sorting "
                                               "downloads, and its ") +
                                PlatformWords::systemTray +
                                QStringLiteral(" icon is hidden. Nothing on your drives has changed.");
    return text;
}

AsleepView::AsleepView(AppModel& model, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("asleepView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(10);
    // This stretch and its twin at the end share the spare height equally, which keeps the column
    // in the middle.
    column->addStretch(1);
    auto* moon = new SymbolLabel(QStringLiteral("moon.zzz"),
                                 [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 30, this);
    moon->setObjectName(QStringLiteral("moon"));
    column->addWidget(moon, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    QLabel* heading = plainLabel(title, Look::font(17, QFont::DemiBold), 1.0, this);
    heading->setObjectName(QStringLiteral("asleepTitle"));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    QLabel* what = plainLabel(detail(), Look::font(13), Look::secondary, this);
    what->setObjectName(QStringLiteral("asleepDetail"));
    what->setWordWrap(true);
    what->setAlignment(Qt::AlignHCenter);
    // Centred in the column, a wrapping text takes its hint's width; a fixed one lets it wrap to its full height.
    what->setFixedWidth(380);
    // Measured only now because the font and the wrapping above decide the height; the minimum
    // keeps a low window from cutting off lines.
    what->setMinimumHeight(what->heightForWidth(380));
    column->addWidget(what, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    button_ = new QPushButton(switchOn, this);
    button_->setObjectName(QStringLiteral("switchOnChecks"));
    button_->setMinimumHeight(30);
    button_->setDefault(true);
    // The model is captured by reference and has to outlive the view.
    connect(button_, &QPushButton::clicked, this, [&model] { model.checksOff().setChecks(true); });
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void AsleepView::install() {
    MainView::setPage(MainView::PageChoice::Kind::asleep,
                      [](AppModel& model, const QString&, QWidget* parent) -> QWidget* {
                          return new AsleepView(model, parent);
                      });
}
