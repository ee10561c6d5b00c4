#pragma once
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/SessionFlag.h"

// One yes-or-no of the card sessions, read as the set of card ids whose sessions say yes.
using CardFlag = SessionFlag<CardSession>;
