#pragma once
#include "VeskarModel/ValuesById.h"

#include <optional>

class CardSession;

// One value of the card sessions (read through the session's getter), as the views read it.
template <class T>
using CardValues = ValuesById<T, CardSession, const std::optional<T>& (CardSession::*)() const>;
