/*
 * Turns a Json tree into text by recursion, appending to the caller's string. write() stores that
 * string's address in out_ and starts value() at depth 0; value() picks the form by type, and
 * object() and array() call it back one level deeper, so the call stack grows with nesting. A
 * number that is not finite returns false straight up through every level and leaves the text cut
 * off where it stood.
 */
#include "Common/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace JsonKit {

namespace {

// The length of the well-formed UTF-8 sequence starting at s[i] (not ASCII),
// or 0: overlong forms, surrogates and code points past U+10FFFF are refused.
std::size_t sequenceAt(const std::string& s, std::size_t i) {
    // Plain char may be signed; without the cast a byte such as 0xE2 would compare as negative and
    // match no range below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The bound is tested before the read, so a sequence cut off by the end of the string gives 0.
    const auto tail = [&](std::size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
    const unsigned char c = byte(i);
    // 0xC0 and 0xC1 are left out because they could only spell code points below 0x80, which is
    // overlong.
    if (c >= 0xC2 && c <= 0xDF) return tail(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(i + 1) || !tail(i + 2)) return 0;
        const unsigned char n = byte(i + 1);
        // E0 80..9F would be overlong for code points below U+0800; ED A0 80 would decode to the
        // surrogate U+D800.
        if ((c == 0xE0 && n < 0xA0) || (c == 0xED && n > 0x9F)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(i + 1) || !tail(i + 2) || !tail(i + 3)) return 0;
        const unsigned char n = byte(i + 1);
        // F0 80..8F would be overlong for code points below U+10000; F4 90 80 80 would be
        // U+110000, past the last one.
        if ((c == 0xF0 && n < 0x90) || (c == 0xF4 && n > 0x8F)) return 0;
        return 4;
    }
    return 0;
}

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = sequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace

bool JsonWriter::write(const Json& v, std::string& out) {
    // Text already in `out` stays, since everything below only appends.
    out_ = &out;
    return value(v, 0);
}

// Call only with indent_ >= 0: a negative indent would turn into a huge count in the cast. An
// indent of 0 gives line breaks without spaces.
void JsonWriter::newLine(std::size_t depth) {
    out_->push_back('\n');
    out_->append(depth * static_cast<std::size_t>(indent_), ' ');
}

bool JsonWriter::value(const Json& v, std::size_t depth) {
    std::string& out = *out_;
    switch (v.type()) {
        case Json::value_t::object: return object(v.get_ref<const Json::object_t&>(), depth);
        case Json::value_t::array: return array(v.get_ref<const Json::array_t&>(), depth);
        case Json::value_t::string: string(v.get_ref<const std::string&>()); return true;
        case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return true;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            // The longest values, -9223372036854775808 and 18446744073709551615, take 20
            // characters. to_chars writes no terminating zero, hence the end pointer.
            char buffer[24];
            const auto end = v.is_number_unsigned() ? std::to_chars(buffer, buffer + sizeof buffer, v.get<std::uint64_t>()).ptr
                                                    : std::to_chars(buffer, buffer + sizeof buffer, v.get<std::int64_t>()).ptr;
            out.append(buffer, end);
            return true;
        }
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            if (!std::isfinite(d)) return false;
            char buffer[64];
            // The library's to_chars keeps a float recognisable as one: 1.0 is written "1.0",
            // where std::to_chars would give "1".
            out.append(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, d));
            return true;
        }
        case Json::value_t::null: out += "null"; return true;
        default: out += v.dump(); return true;  // binary values: never parsed from text
    }
}

bool JsonWriter::object(const Json::object_t& o, std::size_t depth) {
    std::string& out = *out_;
    if (o.empty()) {
        out += "{}";
        return true;
    }
    if (order_.size() <= depth) order_.resize(depth + 1);
    // The buffer of this depth is free again once its object is written.
    // Deeper objects may grow order_, so it is indexed afresh after each value.
    {
        std::vector<const Entry*>& order = order_[depth];
        order.clear();
        // Pointers are sorted instead of entries, so the const object keeps its own order and no
        // value is copied.
        for (const Entry& e : o) order.push_back(&e);
        if (keys_ == Keys::sorted)
            std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->first < b->first; });
    }
    out.push_back('{');
    for (std::size_t i = 0; i < o.size(); ++i) {
        if (i > 0) out.push_back(',');
        if (indent_ >= 0) newLine(depth + 1);
        string(order_[depth][i]->first);
        out += indent_ >= 0 ? ": " : ":";
        if (!value(order_[depth][i]->second, depth + 1)) return false;
    }
    if (indent_ >= 0) newLine(depth);
    out.push_back('}');
    return true;
}

bool JsonWriter::array(const Json::array_t& a, std::size_t depth) {
    std::string& out = *out_;
    if (a.empty()) {
        out += "[]";
        return true;
    }
    out.push_back('[');
    bool first = true;
    for (const Json& e : a) {
        if (!first) out.push_back(',');
        first = false;
        if (indent_ >= 0) newLine(depth + 1);
        if (!value(e, depth + 1)) return false;
    }
    if (indent_ >= 0) newLine(depth);
    out.push_back(']');
    return true;
}

void JsonWriter::string(const std::string& s) {
    std::string& out = *out_;
    // Checked first because the loop below copies bytes from 0x80 up unexamined.
    if (!validUtf8(s)) {
        // The library's own replacing of bad bytes, kept exactly.
        out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out.push_back('"');
    // For a"b the quote at index 1 flushes "a", adds the escape and sets plain to 2; the append
    // after the loop then adds "b".
    std::size_t plain = 0;  // start of the run copied as it is
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s, plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                static constexpr char hex[] = "0123456789abcdef";
                const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(escaped, sizeof escaped);
            }
        }
    }
    // When the last byte was escaped, plain equals s.size() and this appends nothing.
    out.append(s, plain, s.size() - plain);
    out.push_back('"');
}

}  // namespace JsonKit
