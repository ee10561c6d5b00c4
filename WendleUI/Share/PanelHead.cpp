/*
 * Builds the shared top of a panel into the caller's column and returns plain pointers to its
 * parts. The parent owns the widgets, so the returned struct can be copied freely but must not be
 * used after the parent is gone.
 */
#include "WendleUI/Share/PanelHead.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Share/PanelRule.h"
#include "WendleUI/Share/SharingNote.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/SymbolLine.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace wendle {

PanelHead PanelHead::make(QVBoxLayout* column, const QString& title, const QString& switchingOffText,
                          std::function<void()> openSettings, QWidget* parent) {
    PanelHead made;
    auto* head = new QVBoxLayout;
    head->setSpacing(2);
    made.linkSwitch = new QCheckBox(title, parent);
    made.linkSwitch->setFont(planningFont(15, QFont::DemiBold));
    head->addWidget(made.linkSwitch);
    // Starts empty; the caller sets its words through switchLine.
    made.switchLine = PanelRule::line(QString(), 12, parent);
    head->addWidget(made.switchLine);
    column->addLayout(head);

    made.note = new SharingNote(std::move(openSettings), parent);
    column->addWidget(made.note);
    made.switchingOff =
        new SymbolLine(QStringLiteral("arrow.triangle.2.circlepath"), switchingOffText, 12, Planning::inkSoft(), parent);
    column->addWidget(made.switchingOff);
    return made;
}

}  // namespace wendle
