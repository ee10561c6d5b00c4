#pragma once
#include <QString>
#include <functional>
#include <QSize>

class QWidget;

// The main window: empty, each kind of drive selected, folded sections, checks
// off.
void mainWindowStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
// The role question for a new drive (as a sheet, for a card and a drive, and
// compact, as the popover holds it) and the main window's alerts.
void dialogStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
// The main window at its smallest and its default size, with the longest names a
// user gives: the drives', the card's (its files to copy, safe, then a copy planned) and the
// project folders'.
void longNameStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
// The main window at its default size with a card, a working drive and a
// backup drive that have no name: the card's page, each drive's page.
void namelessStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
// The one main window with both areas: the offload area with its footer, then the planning area.
void twoAreaStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save, QSize size = QSize(1100, 680),
                   const QString& at = {});
// The test scope: the note at the foot of the sidebar.
void testScopeState(const std::function<void(QWidget&, const QString&)>& save);
