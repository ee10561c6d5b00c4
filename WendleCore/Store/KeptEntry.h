#pragma once
#include "Common/JsonKit.h"

namespace wendle {

// An entry of a list file (a board, a layout) that this version could not
// read is kept as it is; what it is decides what the user is told. Another
// version's entry has every value this one needs, one of them a value this
// version does not know (a name, a kind, a form); a damaged one is no object,
// lacks a value every version writes, or holds a value of another JSON type
// than every version writes there (a list where a card is, text where a
// number is), and no version opens it.
namespace KeptEntry {

// Whether `entry`, which failed to read with `problem`, is damaged rather
// than another version's.
bool damaged(const JsonKit::Json& entry, const JsonKit::Problem& problem);

}  // namespace KeptEntry

}  // namespace wendle
