#pragma once
#include <QString>
#include <functional>

class QWidget;

// The backup views of the pages: the backup set-up sheet's states, the
// working page's back-up button and the backup banners, the card's backup
// note in each state, the backup settings with their folder sheet, and the
// sidebar's ring of a running backup before and after its total is known;
// each handed to `save`.
void backupViewStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
