/*
 * Gives the base answer, a constant that depends on no state.
 */
#include "VeskarModel/ModelParts.h"

bool ModelParts::asleep() { return false; }
