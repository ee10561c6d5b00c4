#pragma once
#include "Common/Json.h"

#include <cstddef>
#include <string>
#include <vector>

namespace JsonKit {

// Turns a value into JSON text in the library's own number and string forms
// (shortest round-trip numbers, strings as UTF-8 with only the required
// escapes), either keeping each object's keys in the order they were written
// or sorting them at every depth. Invalid UTF-8 in a string is replaced, as
// the library's replacing mode does.
class JsonWriter {
public:
    enum class Keys { asWritten, sorted };

    JsonWriter(Keys keys, int indent) : keys_(keys), indent_(indent) {}

    // False when the value holds a number that is not finite (nothing usable
    // is left in `out` then).
    bool write(const Json& value, std::string& out);

private:
    using Entry = Json::object_t::value_type;

    bool value(const Json& v, std::size_t depth);
    bool object(const Json::object_t& o, std::size_t depth);
    bool array(const Json::array_t& a, std::size_t depth);
    void string(const std::string& s);
    void newLine(std::size_t depth);

    Keys keys_;
    int indent_;  // < 0: compact
    std::string* out_ = nullptr;
    std::vector<std::vector<const Entry*>> order_;  // one buffer per depth, reused
};

}  // namespace JsonKit
