#pragma once
#include <QString>
#include <functional>

class QWidget;

// The card page in each state of its check and copy: not checked, to copy,
// the plan ready, the clock note, copying, waiting, busy, checking, safe,
// remembered, only on this computer, empty.
void cardPageStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
// The card page's file table: closed groups; an open group with green, red
// and still-checking rows; the same card while its check waits for a drive.
void cardTableStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
// The card page beside two working drives: the question which one the
// card's project is for, then the picker under the target line.
void cardTargetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
