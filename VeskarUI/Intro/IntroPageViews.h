#pragma once
#include "VeskarModel/AppModel.h"

#include <QString>
#include <functional>

class QWidget;

// The views the program gives the intro's extra last pages, by the key a page
// names (AppModel::IntroLastPage::view). Registered on the GUI thread before
// the intro shows; a later registration under the same key replaces the view.
namespace IntroPageViews {

using Make = std::function<QWidget*(AppModel& model, QWidget* parent)>;
void add(const QString& key, Make make);
// The view registered under the key, made as a child of `parent`; none for an
// empty or unknown key.
QWidget* make(const QString& key, AppModel& model, QWidget* parent);

}  // namespace IntroPageViews
