#pragma once
#include "Common/Date.h"

#include <QString>
#include <optional>

// The phone panel's sentences, in one place.
namespace wendle::PhonePanelWords {

QString switchTitle();
QString switchOnLine();
QString switchOffLine();
QString switchingOff();
QString scan();
QString scanTip();
QString copyLink();
QString copied();
QString copyTip();
QString crewOnly();
QString tryAgain();
// The Share button's tooltip on the Shot list tab.
QString shareTip();

// What the status line says, decided once from the link and the send.
enum class Status { starting, notOnline, addingBoard, sending, changed, notReached, current };
// `failed`: the last push of the page met a problem (the panel shows it).
Status status(bool sent, bool busy, const std::optional<QString>& step, bool needsUpdate, bool failed);
QString statusText(Status status, std::optional<Date> sent);

}  // namespace wendle::PhonePanelWords
