#pragma once
#include "Common/JsonKit.h"

#include <string_view>

namespace JsonKit {

// The value of JSON text, for a reader that takes a stored document whole:
// text that is not JSON throws ReadError, as a value of the wrong form does.
inline Json parsed(std::string_view text) {
    auto result = parse(text);
    if (!result) fail(result.problem().what);
    return std::move(result).value();
}

}  // namespace JsonKit
