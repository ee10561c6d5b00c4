/*
 * Turns one valid JSON sample into many damaged texts, each with a single fault, and checks how a
 * reader responds to them. places() lists every value with its path, cases() picks the edits for
 * each, and write() prints the sample again, applying the edit where the path matches. The same
 * path string is what a failing reader is expected to report, so its spelling ties the generator
 * to the readers. check() first requires the untouched sample to read, since the other results
 * mean nothing otherwise.
 */
#include "Support/HostileJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace HostileJson {

using Json = JsonKit::Json;

namespace {

// Paths start from "" at the root, join keys with dots and append indexes in brackets, as in
// "runs[0].b". Keys are not escaped, so a sample's keys must hold no dot or bracket if each path
// is to name one place.
std::string child(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string element(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// How a value is changed while the sample is written out as text.
struct Edit {
    // raw goes into the output verbatim, which lets an edit produce text that a Json value could
    // not hold or print, such as invalid UTF-8 or a repeated key.
    enum Mode { none, replace, copyBefore, copyAfter, renameKey } mode = none;
    std::string path;  // the value replaced, copied or renamed
    std::string raw;   // text put in place / the copy's value / the new key text (quoted)
};

void write(const Json& v, const std::string& path, const Edit& edit, std::string& out) {
    // Tested before descending, so a whole object or array can be replaced; the path "" replaces
    // the entire document.
    if (edit.mode == Edit::replace && path == edit.path) {
        out += edit.raw;
        return;
    }
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            const std::string p = child(path, key);
            if (!first) out += ',';
            first = false;
            // For {"a":1} with raw "x" in quotes, copyBefore gives {"a":"x","a":1} and copyAfter
            // gives {"a":1,"a":"x"}. Both orders matter because a parser may keep either the first
            // or the last copy.
            if (edit.mode == Edit::copyBefore && p == edit.path) out += Json(key).dump() + ':' + edit.raw + ',';
            out += (edit.mode == Edit::renameKey && p == edit.path) ? edit.raw : Json(key).dump();
            out += ':';
            write(value, p, edit, out);
            if (edit.mode == Edit::copyAfter && p == edit.path) out += ',' + Json(key).dump() + ':' + edit.raw;
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            write(v[i], element(path, i), edit, out);
        }
        out += ']';
    } else {
        out += v.dump();
    }
}

std::string text(const Json& sample, const Edit& edit = {}) {
    std::string out;
    write(sample, "", edit, out);
    return out;
}

// The pointer refers into the sample itself, so a Place is valid only while the sample lives
// unchanged.
struct Place {
    std::string path;
    const Json* value;
    bool isKeyed;  // the value of an object's key (not an element, not the root)
};

// Containers are listed as well as their contents, parent first, beginning with the root.
void places(const Json& v, const std::string& path, bool keyed, std::vector<Place>& out) {
    out.push_back({path, &v, keyed});
    if (v.is_object()) {
        for (const auto& [key, value] : v.items()) places(value, child(path, key), true, out);
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) places(v[i], element(path, i), false, out);
    }
}

enum class Type { null, boolean, whole, fraction, string, array, object };

Type typeOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return Type::null;
        case Json::value_t::boolean: return Type::boolean;
        // Signed and unsigned count as one type: a parsed 5 is unsigned while the literal 7 in
        // swaps() is signed, and telling them apart would present 7 as a wrong type for a
        // whole-number field.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return Type::whole;
        case Json::value_t::number_float: return Type::fraction;
        case Json::value_t::string: return Type::string;
        case Json::value_t::array: return Type::array;
        default: return Type::object;
    }
}

// Holds one value for each Type, so skipping the one that matches leaves six swaps for any place.
const std::vector<Json>& swaps() {
    static const std::vector<Json> values{nullptr, true, 7, 0.5, "x", Json::array(), Json::object()};
    return values;
}

// Nesting far past the parser's limit, and far past any sane stack.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The escape in the last entry is plain ASCII, so it tests the decoding of escapes, whereas the
// others test the raw bytes.
const std::vector<std::string>& spoilers() {
    static const std::vector<std::string> bytes{
        "\xC3\x28",      // a lead byte without its continuation
        "\xFF",          // never valid
        "\xC0\xAF",      // an overlong form
        "\xED\xA0\x80",  // an encoded surrogate
        "\\ud800",       // a lone surrogate escape
    };
    return bytes;
}

}  // namespace

// "runs[12].b" becomes "runs[].b", so one listed shape covers every element of an array.
std::string Case::shape() const { return std::regex_replace(path, std::regex(R"(\[\d+\])"), "[]"); }

std::string Case::describe() const {
    // Indexed by the numeric value of Kind, so the order must follow the enum.
    static const char* names[] = {"truncated", "wrong type", "huge number", "deep nesting", "bad UTF-8",
                                  "duplicate key"};
    std::string t = text.size() > 160 ? text.substr(0, 160) + "..." : text;
    return std::string(names[static_cast<int>(kind)]) + " at '" + path + "' (" + detail + "): " + t;
}

std::vector<Case> cases(const Json& sample) {
    std::vector<Case> out;
    const std::string whole = text(sample);

    // Stops one byte short of the full text and starts with the empty one. check() expects every
    // prefix to fail, which holds for an object or array but not for a bare number, where 12 cut
    // to 1 still reads.
    for (std::size_t n = 0; n < whole.size(); ++n)
        out.push_back({Kind::truncated, "", std::to_string(n) + " bytes", std::nullopt, whole.substr(0, n)});

    std::vector<Place> all;
    places(sample, "", false, all);

    for (const Place& p : all) {
        for (const Json& s : swaps()) {
            if (typeOf(s) == typeOf(*p.value)) continue;
            out.push_back({Kind::wrongType, p.path, s.dump(), s, text(sample, {Edit::replace, p.path, s.dump()})});
        }
        if (p.value->is_number()) {
            // The last two are one past the largest signed and unsigned 64-bit integers; 1e308
            // still fits a double but no integer type.
            for (const char* huge : {"1e308", "-1e308", "9223372036854775808", "18446744073709551616"})
                out.push_back({Kind::hugeNumber, p.path, huge, std::nullopt, text(sample, {Edit::replace, p.path, huge})});
        }
        out.push_back({Kind::deepNesting, p.path, "2000 levels", std::nullopt,
                       text(sample, {Edit::replace, p.path, nested(2000)})});
        if (p.value->is_string()) {
            const std::string& s = p.value->get_ref<const std::string&>();
            for (const std::string& bad : spoilers()) {
                // The bad bytes go in the middle, so "abcd" becomes "ab", the bytes, then "cd",
                // and valid text surrounds them on both sides.
                const std::string raw = "\"" + s.substr(0, s.size() / 2) + bad + s.substr(s.size() / 2) + "\"";
                out.push_back({Kind::badUtf8, p.path, "in the value", std::nullopt,
                               text(sample, {Edit::replace, p.path, raw})});
            }
        }
        if (p.isKeyed) {
            // For a top-level key there is no dot: find_last_of returns npos, adding 1 wraps to 0,
            // and the whole path is the key.
            const std::string key = p.path.substr(p.path.find_last_of('.') + 1);
            out.push_back({Kind::badUtf8, p.path, "in the key", std::nullopt,
                           text(sample, {Edit::renameKey, p.path, "\"" + key + "\xFF\""})});
            // A wrong-typed copy of the key before and after the good one.
            for (const Json& s : swaps()) {
                if (typeOf(s) == typeOf(*p.value)) continue;
                out.push_back({Kind::duplicateKey, p.path, s.dump() + " before", std::nullopt,
                               text(sample, {Edit::copyBefore, p.path, s.dump()})});
                out.push_back({Kind::duplicateKey, p.path, s.dump() + " after", std::nullopt,
                               text(sample, {Edit::copyAfter, p.path, s.dump()})});
            }
        }
    }
    // Stands in for the whole document and does not use the sample.
    out.push_back({Kind::deepNesting, "", "a million levels", std::nullopt, nested(1000000)});
    return out;
}

Accepts nullableAt(std::vector<std::string> shapes) {
    return [shapes = std::move(shapes)](const Case& c) {
        // Only wrongType cases carry a replacement, so the test for one also rules out the other
        // kinds.
        return c.replacement && c.replacement->is_null() &&
               std::find(shapes.begin(), shapes.end(), c.shape()) != shapes.end();
    };
}

Accepts nullableEverywhere() {
    // A null in place of the whole document has the empty path and must still be refused.
    return [](const Case& c) { return c.replacement && c.replacement->is_null() && !c.path.empty(); };
}

void check(const Json& sample, const std::function<Outcome(const std::string&)>& reader, const Accepts& accepts) {
    // The ASSERT macros return from check() at once, so a sample the reader refuses gives one
    // clear failure and not one per case.
    const Outcome plain = reader(text(sample));
    ASSERT_TRUE(plain.read) << "the sample itself must read: " << plain.note;
    ASSERT_TRUE(plain.roundTrips) << plain.note;

    // Where the sample holds a fraction, a whole number is a number too.
    std::vector<Place> all;
    places(sample, "", false, all);
    // The allowance runs one way: 7 in place of 0.5 must read, but 0.5 in place of 7 must fail
    // unless accepts() allows it.
    auto holdsFraction = [&](const std::string& path) {
        for (const Place& p : all)
            if (p.path == path) return p.value->is_number_float();
        return false;
    };

    for (const Case& c : cases(sample)) {
        const Outcome o = reader(c.text);
        SCOPED_TRACE(c.describe());
        if (o.read) {
            EXPECT_TRUE(o.roundTrips) << o.note;
        }
        switch (c.kind) {
            case Kind::truncated:
            case Kind::deepNesting:
            case Kind::badUtf8:
                // No path is compared here, because the fault lies in the text and not in a value
                // of the wrong type.
                EXPECT_FALSE(o.read);
                break;
            case Kind::wrongType: {
                const bool mustRead =
                    (c.replacement->is_number_integer() && holdsFraction(c.path)) || accepts(c);
                if (mustRead) {
                    EXPECT_TRUE(o.read) << o.note;
                } else {
                    EXPECT_FALSE(o.read);
                    // Skips the path check when the reader wrongly succeeded, as there is then no
                    // problem to name and a second failure would only be noise.
                    if (!o.read) {
                        EXPECT_EQ(o.failedAt, c.path) << o.note;
                    }
                }
                break;
            }
            // Either result is allowed, since a double field can hold 1e308 where an integer field
            // cannot, and a repeated key depends on which copy the parser keeps.
            case Kind::hugeNumber:
            case Kind::duplicateKey:
                if (!o.read) {
                    EXPECT_EQ(o.failedAt, c.path) << o.note;
                }
                break;
        }
    }
}

}  // namespace HostileJson
