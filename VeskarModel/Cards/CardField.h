#pragma once
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/SessionField.h"

// One field of the card sessions, read as a map from card id to value.
template <class T>
using CardField = SessionField<CardSession, T>;
