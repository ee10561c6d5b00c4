#pragma once
#include "Common/Problem.h"

#include <ostream>
#include <type_traits>

// How a failing expectation shows a problem: its kind's number, subject and sentence.
template <class Kind>
void PrintTo(const Problem<Kind>& p, std::ostream* os) {
    *os << "{kind " << static_cast<std::underlying_type_t<Kind>>(p.kind) << ", \"" << p.subject.toStdString()
        << "\", \"" << p.sentence.toStdString() << "\"}";
}
