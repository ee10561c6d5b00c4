#pragma once
#include "VeskarModel/ModelFailure.h"

#include <QString>

// The sentences of the model's messages about failures, in one place; the
// notices' sentences stay beside the decisions that make them, unless two
// decisions give the same notice. `detail` is the failed error's own text
// (ModelFailure::detail), passed up from where it was caught.
namespace MessageWords {

// A step about a card or drive that failed: its name, then what went wrong
// ("FAKE-CARD: The card was removed."). A refusal is a whole sentence of its
// own; without a name, the error's text stands alone.
QString failed(FailureKind kind, const QString& name, const QString& detail);

// A card copied, whose read or check after its copy failed: the copy stands,
// and the card is not called safe until it is checked again.
QString notCheckedAfterCopy(const QString& name, const QString& detail);

// Folders (a project, its Assets folder, a folder setup, a folder on this
// computer) that were not made or kept: the refusal's sentence, or the
// system's error.
QString notMade(const QString& detail);

// A folder on this computer made or taken up whose drive the catalog did not
// give back: its folder set-up cannot open until the drives are read again.
QString notReadBack(const QString& name);

// A setting the user chose that the catalog refused to store: it holds for
// this run of the program only.
QString settingNotSaved(const QString& detail);

// The notice when folders are asked for on a working drive that isn't plugged in.
QString plugInWorkingFirst();

}  // namespace MessageWords
