/*
 * Looks up the wording of a line's menu and label editor through the application's translators;
 * where there is no translation, the English text is returned.
 */
#include "WendleUI/Canvas/LineWords.h"

#include <QCoreApplication>

namespace wendle::LineWords {

namespace {

// Context and English text together form the lookup key, so changing either one loses the existing
// translation.
QString t(const char* text) { return QCoreApplication::translate("LineMenu", text); }

}  // namespace

QString arrows() { return t("Arrows"); }
QString noArrows() { return t("None"); }
QString oneEnd() { return t("One end"); }
QString bothEnds() { return t("Both ends"); }
QString line() { return t("Line"); }
QString solid() { return t("Solid"); }
QString dashed() { return t("Dashed"); }
QString thin() { return t("Thin"); }
// Shared by the weight and the colour menu, so one translation has to suit both.
QString usual() { return t("Usual"); }
QString bold() { return t("Bold"); }
QString colour() { return t("Colour"); }
QString curve() { return t("Curve"); }
QString straight() { return t("Straight"); }
QString addLabel() { return t("Add label…"); }
QString editLabel() { return t("Edit label…"); }
QString deleteLine() { return t("Delete"); }
QString labelPlaceholder() { return t("Label"); }

}  // namespace wendle::LineWords
