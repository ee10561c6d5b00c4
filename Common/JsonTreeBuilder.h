#pragma once
#include "Common/JsonKit.h"

#include <cstddef>
#include <string>
#include <vector>

namespace JsonKit {

// Builds a value from the library's event parser, once and in a straight
// line: each value lands where it belongs in O(1), so reading costs the same
// per object whatever the size of its parent. Nesting deeper than
// kNestingLimit stops the parse at the first value past the limit, before
// anything below it is built; the parser keeps its own stack, so nothing here
// or in the parser recurses with the depth of the text.
class TreeBuilder {
public:
    using Number = Json::number_float_t;

    // The parser's events (nlohmann::json's SAX interface).
    bool null();
    bool boolean(bool value);
    bool number_integer(Json::number_integer_t value);
    bool number_unsigned(Json::number_unsigned_t value);
    bool number_float(Number value, const std::string& text);
    bool string(std::string& value);
    bool binary(Json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& name);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& error);

    // After a successful parse: the whole value.
    Json take() { return std::move(root_); }
    bool tooDeep() const { return tooDeep_; }

private:
    static constexpr std::size_t kSearchedAtOnce = 32;

    bool place(Json&& value);
    bool open(Json&& container);
    void dropRepeats(Json::object_t& object);

    Json root_;
    std::vector<Json*> open_;    // the arrays and objects being filled, outermost first
    Json* slot_ = nullptr;       // where an object's next value goes (after its key)
    std::vector<bool> repeatsUnchecked_;  // per open level: a large object that may repeat a key
    bool tooDeep_ = false;
};

}  // namespace JsonKit
