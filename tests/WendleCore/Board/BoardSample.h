#pragma once
#include "WendleCore/Board/Board.h"

#include <string>
#include <vector>

// One board with every optional field, every card kind, trash, a budget, sharing
// and a phone link; fixed ids, so failures name the same paths each run.
namespace BoardSample {

wendle::Board full();
// Every field of the board and of the records this folder adds, each record
// once; the records read elsewhere (pictures, shots, budgets, sharing) at
// their smallest, since their own suites feed them hostile input.
wendle::Board lean();
// The shapes (paths with "[]") at which null reads as absent in full()'s JSON.
std::vector<std::string> nullableShapes();
QUuid id(int n);

}  // namespace BoardSample
