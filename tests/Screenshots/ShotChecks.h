#pragma once
// The card checks the main window's scenes show.
#include "Harness.h"

// A check of `card` against the working drive, one file for each camera named.
Check1Result cameras(const QString& card, const QStringList& names);
// A check of one photo of `card` with the given status.
Check1Result coloured(const QString& card, Status status);
// A card of three clips and two photos of one day, none of them copied yet.
Check1Result cardOfFive();
// The same check with every file copied.
Check1Result allCopied(Check1Result r);
// The card page's file table: an open group with green, red and still-checking
// rows, a photo group and an audio file of an unknown camera.
Check1Result cardTableCheck();
// A card of long names checked against `working`: two cameras' groups of
// clips and photos whose files have long names, some copied, one of the same
// name but another file on the drive.
Check1Result longNamedCard(const QString& card, const QString& working);
// The copy plan of such a card's files to copy, to its first group's project on the working drive.
VerifiedCopy::Plan longNamedPlan(const Check1Result& r);
