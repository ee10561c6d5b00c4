#pragma once
#include "Common/JsonKit.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Hostile input for the strict JSON readers. From one valid sample a reader
// accepts, `cases` makes every damaged text a file or a reply could hold:
//   - every truncation of the sample's text;
//   - each value (and the whole document) swapped for every other JSON type;
//   - every number replaced by ±1e308, 2^63 and 2^64;
//   - each value replaced by nesting far past the parser's limit;
//   - each string and key spoiled with invalid UTF-8;
//   - each key of each object repeated, the copy holding a wrong type.
// `check` feeds them all to a reader and holds it to the rules:
//   - it never crashes (the suites also run under the sanitizers, so an
//     out-of-range conversion or a read past an end fails them);
//   - text that is not JSON, is nested too deeply or is not UTF-8 fails;
//   - a value of the wrong type fails, naming that value's path, unless the
//     record accepts it (`Accepts`: an absent optional field given as null, a
//     whole number where any number goes), and then it must read;
//   - huge numbers and repeated keys may read or fail, and a failure names the
//     changed value's path;
//   - whatever reads is written back, and the written text reads as the same value.
//
//     HostileJson::checkReader<MediaItem>(sample, HostileJson::nullableAt({"time", "caption", "edits"}));
namespace HostileJson {

enum class Kind { truncated, wrongType, hugeNumber, deepNesting, badUtf8, duplicateKey };

struct Case {
    Kind kind;
    std::string path;    // the value changed, as the readers name it; "" is the whole document
    std::string detail;  // what it became
    std::optional<JsonKit::Json> replacement;  // wrongType: the value put in its place
    std::string text;                          // the JSON text handed to the reader

    // The path with every index written "[]": "paras[].runs[].b".
    std::string shape() const;
    std::string describe() const;
};

std::vector<Case> cases(const JsonKit::Json& sample);

// What a reader did with one text.
struct Outcome {
    bool read = false;
    std::string failedAt;  // the path its problem named
    // When it read: the value written back and read again equalled the value read.
    bool roundTrips = true;
    std::string note;
};

// Which wrong-typed values the record must accept. A whole number where the
// sample holds a number with a fraction is always accepted.
using Accepts = std::function<bool(const Case&)>;

// Null (only null) accepted at these shapes.
Accepts nullableAt(std::vector<std::string> shapes);
// Null accepted at every key below the root.
Accepts nullableEverywhere();

void check(const JsonKit::Json& sample, const std::function<Outcome(const std::string&)>& reader,
           const Accepts& accepts);

// The reader of a record with `fromJson`, `toJson` and `==`.
template <class T>
Outcome readRecord(const std::string& text) {
    Outcome o;
    auto first = JsonKit::readText<T>(text);
    if (!first) {
        o.failedAt = first.problem().path;
        o.note = first.problem().text().toStdString();
        return o;
    }
    o.read = true;
    auto written = JsonKit::dump(first->toJson());
    if (!written) {
        o.roundTrips = false;
        o.note = "could not write back: " + written.problem().text().toStdString();
        return o;
    }
    auto again = JsonKit::readText<T>(*written);
    o.roundTrips = again && *again == *first;
    if (!o.roundTrips) o.note = "written back as " + *written;
    return o;
}

template <class T>
void checkReader(const JsonKit::Json& sample, const Accepts& accepts) {
    check(sample, readRecord<T>, accepts);
}

}  // namespace HostileJson
