#pragma once
#include "Common/Date.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace wendle::HandoffViewWords {

// The board in a question's title: its title in curly quotes, or "this board"
// for an untitled or unknown one.
QString boardName(const std::optional<QString>& title);
QString moveTitle(const QString& name);
QString moveMessage();
QString moveButton();
QString takeBackTitle(const QString& name);
QString takeBackMessage();
QString takeBackButton();
QString cancelButton();
// The alert when a move stopped at a client link whose password this computer
// cannot read (`title`: the board's, as the alert quotes it).
QString linkPasswordUnread(const QString& title);

// The away banner.
QString awayLead();                         // "On your other computer", in bold
QString awaySince(const QString& moment);  // " since … . View only here, so nothing clashes."; no " since" without a moment
QString awayMoment(Date sentAt);            // the short date and time in the user's locale; nothing for no real date
QString backHere();
// The buttons and menu items.
QString takeBackItem();  // "Take It Back…"
QString bringHere();
QString moveItem();      // "Move to Another Computer…"

// The home block.
QString fromOtherComputer();
QString sentSubtitle(const QString& when, qint64 bytes);
QString backSubtitle(const QString& when);
// "under 1 MB", whole megabytes, or gigabytes with one decimal.
QString sizeText(qint64 bytes);

}  // namespace wendle::HandoffViewWords
