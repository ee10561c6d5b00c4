#pragma once
#include "VeskarModel/ValuesById.h"

class CardSession;

// One field of the card sessions, as the views read it.
template <class T>
using CardValues = ValuesById<T, CardSession>;
