/*
 * Builds one fixed page in its constructor: a heading, a line of text and Done, whose click asks
 * the model to finish the folder set-up. The header leaves present empty, so nothing about the
 * set-up ever changes what is shown.
 */
#include "VeskarUI/Setup/AllSetStandIn.h"

#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupHeading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AllSetStandIn::AllSetStandIn(AppModel& model, QWidget* parent) : SetupPage(parent) {
    setObjectName(QStringLiteral("allSetStandIn"));
    done_ = new SetupButton(true, QStringLiteral("Done"), this);
    done_->setObjectName(QStringLiteral("done"));
    done_->setDefault(true);
    // The capture refers to the caller's AppModel, not to the parameter, so the model must outlive
    // this page.
    connect(done_, &QAbstractButton::clicked, this, [&model] { model.finishFolderSetup(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new SetupHeading(QStringLiteral("You're all set"), std::nullopt, this));
    column->addWidget(inkLabel(QStringLiteral("The layout is saved. The welcome's last page isn't built yet."),
                               Look::font(13), Look::ink(palette(), Look::secondary), this));
    column->addLayout(trailingButtons({done_}));
    column->addStretch(1);
}
