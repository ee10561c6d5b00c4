#pragma once
#include "VeskarModel/ValuesById.h"

// One field of the per-drive objects the model holds by id (the known drives,
// the drive sessions), as the views read it.
template <class T, class Owner>
using DriveValues = ValuesById<T, Owner>;
