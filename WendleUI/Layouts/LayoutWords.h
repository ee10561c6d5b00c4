#pragma once
#include "Common/Date.h"

#include <QString>

namespace wendle {

// Every sentence of the layouts screen, the new-project sheet, the layout
// diagram and the save-as-layout prompt.
namespace LayoutWords {

QString dropAnything();

// The layouts screen.
QString layoutsLead();
QString yourLayouts();
QString yourLayoutsEmpty();
QString yourLayoutsHint();
// "Saved Mar 3, 2026 · 5 sections" (plural also for one).
QString savedSubtitle(const Date& created, std::size_t sections);
QString deleteLayout();
// "Delete the layout “Name”?"
QString deleteTitle(const QString& name);
QString deleteMessage();
QString cancel();

// The new-project sheet.
QString newProject();
QString newProjectLead();
QString projectName();
QString namePlaceholder();
QString layout();
QString ownLayoutSummary();
QString createProject();

// The save-as-layout prompt.
QString saveAsLayout();
QString saveAsLayoutMessage();
QString name();
QString save();
QString myLayout();

}  // namespace LayoutWords
}  // namespace wendle
