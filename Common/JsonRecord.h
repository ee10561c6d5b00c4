#pragma once
#include "Common/Json.h"

#include <QString>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

// A record's JSON written and read from one list of its fields: each field's
// key beside its member, in the order the keys are written.
//
//     constexpr auto bodyFields = JsonRecord::fields(
//         JsonRecord::field("model", &CameraBody::model),
//         JsonRecord::field("serial", &CameraBody::serial));
//     void to_json(Json& j, const CameraBody& b) { JsonRecord::write(j, b, bodyFields); }
//     void from_json(const Json& j, CameraBody& b) { b = JsonRecord::read<CameraBody>(j, bodyFields); }
//
// Each value's form follows its member's type:
// - std::optional<T>: the key is left out when absent; a missing key or null
//   reads as absent, anything else as T.
// - whole numbers (not bool): a JSON integer that fits the member.
// - bool: true or false. QString: a JSON string.
// - anything else: its own to_json / from_json.
// A field given with its own writer and reader uses those instead (the reader
// throws nlohmann::json::exception on a value it refuses).
// Every key but an optional one is required. Reading never fills in a default:
// a missing key or a value of another form fails with nlohmann::json::exception,
// and the record read is whole or not at all.
namespace JsonRecord {

template <class R, class T>
struct Field {
    const char* key;
    T R::*member;
};

template <class R, class T>
constexpr Field<R, T> field(const char* key, T R::*member) {
    return {key, member};
}

template <class R, class T>
struct CustomField {
    const char* key;
    T R::*member;
    Json (*write)(const T&);
    T (*read)(const Json&);
};

template <class R, class T>
constexpr CustomField<R, T> field(const char* key, T R::*member, Json (*write)(const T&), T (*read)(const Json&)) {
    return {key, member, write, read};
}

template <class... F>
constexpr std::tuple<F...> fields(F... f) {
    return {f...};
}

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
T value(const Json& v, const char* key) {
    if constexpr (std::same_as<T, QString>) {
        if (!v.is_string()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be text", &v);
        return QString::fromStdString(v.get_ref<const std::string&>());
    } else if constexpr (std::same_as<T, bool>) {
        if (!v.is_boolean()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be a Boolean", &v);
        return v.get<bool>();
    } else if constexpr (std::integral<T>) {
        const auto refuse = [&] {
            throw nlohmann::json::type_error::create(302, std::string(key) + " must be an integer in range", &v);
        };
        if (v.is_number_unsigned()) {
            const auto n = v.get<uint64_t>();
            if (n > static_cast<uint64_t>(std::numeric_limits<T>::max())) refuse();
            return static_cast<T>(n);
        }
        if (!v.is_number_integer()) refuse();
        const auto n = v.get<int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) refuse();
        } else {
            if (n < 0 || static_cast<uint64_t>(n) > std::numeric_limits<T>::max()) refuse();
        }
        return static_cast<T>(n);
    } else {
        return v.get<T>();
    }
}

template <class R, class T>
void put(Json& j, const R& r, const Field<R, T>& f) {
    const T& v = r.*(f.member);
    if constexpr (IsOptional<T>::value) {
        if (v) j[f.key] = *v;
    } else {
        j[f.key] = v;
    }
}

template <class R, class T>
void take(const Json& j, R& r, const Field<R, T>& f) {
    if constexpr (IsOptional<T>::value) {
        const auto it = j.find(f.key);
        if (it == j.end() || it->is_null()) r.*(f.member) = std::nullopt;
        else r.*(f.member) = value<typename T::value_type>(*it, f.key);
    } else {
        r.*(f.member) = value<T>(j.at(f.key), f.key);
    }
}

template <class R, class T>
void put(Json& j, const R& r, const CustomField<R, T>& f) {
    j[f.key] = f.write(r.*(f.member));
}

template <class R, class T>
void take(const Json& j, R& r, const CustomField<R, T>& f) {
    r.*(f.member) = f.read(j.at(f.key));
}

}  // namespace detail

// The record as a JSON object, its keys in field order.
template <class R, class... F>
void write(Json& j, const R& r, const std::tuple<F...>& fields) {
    j = Json::object();
    std::apply([&](const auto&... f) { (detail::put(j, r, f), ...); }, fields);
}

// The record read from a JSON object; throws nlohmann::json::exception.
template <class R, class... F>
R read(const Json& j, const std::tuple<F...>& fields) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a record must be an object", &j);
    R r{};
    std::apply([&](const auto&... f) { (detail::take(j, r, f), ...); }, fields);
    return r;
}

}  // namespace JsonRecord
