#pragma once
#include "Common/JsonKit.h"

#include <QString>
#include <QUuid>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

// A record's JSON written and read from one list of its fields: each field's
// key beside its member. The one way records of both areas describe their
// JSON form.
//
//     constexpr auto bodyFields = JsonRecord::fields(
//         JsonRecord::field("model", &CameraBody::model),
//         JsonRecord::field("kind", &CameraBody::kind, kindNames));
//     Json CameraBody::toJson() const { return JsonRecord::write(*this, bodyFields); }
//     CameraBody CameraBody::fromJson(const Json& j) { return JsonRecord::read<CameraBody>(j, bodyFields); }
//
// Keys are written in field order; the planning files sort them when they
// become text (JsonKit::dump). Each value's form follows its member's type:
// - std::optional<T>: the key is left out when absent; a missing key or null
//   reads as absent, anything else as T.
// - whole numbers (not bool): a JSON integer that fits the member.
// - bool: true or false. QString: a string. double: a finite number.
// - QUuid: upper-case 8-4-4-4-12 text, read in either case.
// - Date: in the document's date form (seconds since 2001 unless told).
// - std::vector<T>: an array; std::map<QString, T>: an object of T.
// - a record with toJson / fromJson members (given the date form when they
//   take one), else the record's own to_json / from_json.
// - an enumeration given with its name table: its raw name, exactly.
// A field given with its own writer and reader uses those instead.
// Every key but an optional one is required. Reading never fills in a default:
// a missing key or a value of another form fails with JsonKit::ReadError
// naming the path of the bad value, and the record read is whole or not at all.
namespace JsonRecord {

using JsonKit::DateForm;

template <class R, class T>
struct Field {
    const char* key;
    T R::*member;
};

template <class R, class T>
constexpr Field<R, T> field(const char* key, T R::*member) {
    return {key, member};
}

template <class R, class T, class E, std::size_t N>
struct EnumField {
    const char* key;
    T R::*member;  // E or std::optional<E>
    const JsonKit::NameTable<E, N>* names;
};

template <class R, class T, class E, std::size_t N>
constexpr EnumField<R, T, E, N> field(const char* key, T R::*member, const JsonKit::NameTable<E, N>& names) {
    return {key, member, &names};
}

// V: the member's type, or the value inside an optional member.
template <class R, class T, class V>
struct CustomField {
    const char* key;
    T R::*member;
    Json (*write)(const V&);
    V (*read)(const Json&);
};

template <class R, class T, class V>
constexpr CustomField<R, T, V> field(const char* key, T R::*member, Json (*write)(const V&), V (*read)(const Json&)) {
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
struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<QString, T, C, A>> : std::true_type {};

template <class T>
T integer(const Json& v) {
    std::int64_t n = 0;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) JsonKit::fail("a whole number out of range");
        return static_cast<T>(u);
    }
    n = JsonKit::readWhole(v);  // a fraction refused, any other value of the wrong type
    if constexpr (std::is_signed_v<T>) {
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
            JsonKit::fail("a whole number out of range");
    } else {
        if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max())
            JsonKit::fail("a whole number out of range");
    }
    return static_cast<T>(n);
}

template <class T>
Json put(const T& v, DateForm form);

template <class T>
T get(const Json& v, DateForm form);

// A JSON library error inside a member's own reader, as the kit's failure: a
// value of the wrong type stays one.
[[noreturn]] inline void failFromLibrary(const Json::exception& e) {
    JsonKit::fail(e.what(), dynamic_cast<const Json::type_error*>(&e) ? JsonKit::Problem::Kind::wrongType
                                                                       : JsonKit::Problem::Kind::refused);
}

// A failure inside a member's own from_json, with or without a path of its own.
template <class T>
T viaFromJson(const Json& v) {
    try {
        return v.get<T>();
    } catch (const JsonKit::ReadError&) {
        throw;
    } catch (const Json::exception& e) {
        failFromLibrary(e);
    }
}

template <class T>
T get(const Json& v, DateForm form) {
    if constexpr (std::same_as<T, bool>) return JsonKit::readBool(v);
    else if constexpr (std::same_as<T, QString>) return JsonKit::readString(v);
    else if constexpr (std::integral<T>) return integer<T>(v);
    else if constexpr (std::same_as<T, double>) return JsonKit::readNumber(v);
    else if constexpr (std::same_as<T, QUuid>) return JsonKit::readUuid(v);
    else if constexpr (std::same_as<T, Date>) return JsonKit::readDate(v, form);
    else if constexpr (JsonKit::IsVector<T>::value)
        return JsonKit::readList(v, [form](const Json& e) { return get<typename T::value_type>(e, form); });
    else if constexpr (IsTextMap<T>::value) {
        JsonKit::expectObject(v);
        T out;
        for (const auto& [key, e] : v.items()) {
            try {
                out.emplace_hint(out.end(), QString::fromStdString(key), get<typename T::mapped_type>(e, form));
            } catch (JsonKit::ReadError& error) {
                error.insideKey(key);
                throw;
            }
        }
        return out;
    } else if constexpr (requires { T::fromJson(v, form); }) return T::fromJson(v, form);
    else if constexpr (requires { T::fromJson(v); }) return T::fromJson(v);
    else return viaFromJson<T>(v);
}

template <class T>
Json put(const T& v, DateForm form) {
    if constexpr (std::same_as<T, bool> || std::same_as<T, double> || std::integral<T>) return Json(v);
    else if constexpr (std::same_as<T, QString>) return JsonKit::text(v);
    else if constexpr (std::same_as<T, QUuid>) return JsonKit::uuid(v);
    else if constexpr (std::same_as<T, Date>) return JsonKit::date(v, form);
    else if constexpr (JsonKit::IsVector<T>::value) {
        Json out = Json::array();
        out.get_ref<Json::array_t&>().reserve(v.size());
        for (const auto& e : v) out.push_back(put(e, form));
        return out;
    } else if constexpr (IsTextMap<T>::value) {
        Json out = Json::object();
        for (const auto& [key, e] : v) out[key.toStdString()] = put(e, form);
        return out;
    } else if constexpr (requires { v.toJson(form); }) return v.toJson(form);
    else if constexpr (requires { v.toJson(); }) return v.toJson();
    else return Json(v);
}

// A key the object does not hold yet (a field list names each key once).
inline void append(Json& j, const char* key, Json&& v) {
    j.get_ref<Json::object_t&>().emplace_back(key, std::move(v));
}

// The value at `key`: a failure inside it names the key.
template <class Read>
auto at(const Json& j, const char* key, bool optional, Read&& read)
    -> std::optional<std::decay_t<decltype(read(j))>> {
    const auto it = j.find(key);
    try {
        if (it == j.end() || it->is_null()) {
            if (optional) return std::nullopt;
            JsonKit::failMissing(it != j.end());
        }
        return read(*it);
    } catch (JsonKit::ReadError& e) {
        e.insideKey(key);
        throw;
    }
}

template <class R, class T>
void put(Json& j, const R& r, const Field<R, T>& f, DateForm form) {
    const T& v = r.*(f.member);
    if constexpr (IsOptional<T>::value) {
        if (v) append(j, f.key, put(*v, form));
    } else {
        append(j, f.key, put(v, form));
    }
}

// keep: a missing or null key leaves the member as it is.
template <class R, class T>
void take(const Json& j, R& r, const Field<R, T>& f, DateForm form, bool keep) {
    constexpr bool optional = IsOptional<T>::value;
    using V = typename std::conditional_t<optional, T, std::optional<T>>::value_type;
    auto v = at(j, f.key, optional || keep, [form](const Json& e) { return get<V>(e, form); });
    if (!v && keep) return;
    if constexpr (optional) r.*(f.member) = std::move(v);
    else r.*(f.member) = std::move(*v);
}

template <class R, class T, class E, std::size_t N>
void put(Json& j, const R& r, const EnumField<R, T, E, N>& f, DateForm) {
    const T& v = r.*(f.member);
    if constexpr (IsOptional<T>::value) {
        if (v) append(j, f.key, JsonKit::enumValue(*f.names, *v));
    } else {
        append(j, f.key, JsonKit::enumValue(*f.names, v));
    }
}

template <class R, class T, class E, std::size_t N>
void take(const Json& j, R& r, const EnumField<R, T, E, N>& f, DateForm, bool keep) {
    constexpr bool optional = IsOptional<T>::value;
    auto v = at(j, f.key, optional || keep, [&](const Json& e) { return JsonKit::readEnum(e, *f.names); });
    if (!v && keep) return;
    if constexpr (optional) r.*(f.member) = v;
    else r.*(f.member) = *v;
}

template <class R, class T, class V>
void put(Json& j, const R& r, const CustomField<R, T, V>& f, DateForm) {
    const T& v = r.*(f.member);
    if constexpr (IsOptional<T>::value) {
        if (v) append(j, f.key, f.write(*v));
    } else {
        append(j, f.key, f.write(v));
    }
}

template <class R, class T, class V>
void take(const Json& j, R& r, const CustomField<R, T, V>& f, DateForm, bool keep) {
    constexpr bool optional = IsOptional<T>::value;
    auto v = at(j, f.key, optional || keep, [&](const Json& e) {
        try {
            return f.read(e);
        } catch (const JsonKit::ReadError&) {
            throw;
        } catch (const Json::exception& error) {
            failFromLibrary(error);
        }
    });
    if (!v && keep) return;
    if constexpr (optional) r.*(f.member) = std::move(v);
    else r.*(f.member) = std::move(*v);
}

}  // namespace detail

// The record as a JSON object, its keys in field order.
template <class R, class... F>
Json write(const R& r, const std::tuple<F...>& fields, DateForm form = DateForm::reference) {
    Json j = Json::object();
    j.get_ref<Json::object_t&>().reserve(sizeof...(F));
    std::apply([&](const auto&... f) { (detail::put(j, r, f, form), ...); }, fields);
    return j;
}

template <class R, class... F>
void write(Json& j, const R& r, const std::tuple<F...>& fields, DateForm form = DateForm::reference) {
    j = write(r, fields, form);
}

// The record read from a JSON object; throws JsonKit::ReadError.
template <class R, class... F>
R read(const Json& j, const std::tuple<F...>& fields, DateForm form = DateForm::reference) {
    JsonKit::expectObject(j);
    R r{};
    std::apply([&](const auto&... f) { (detail::take(j, r, f, form, false), ...); }, fields);
    return r;
}

// For the one record whose reader gives defaults: each key that is missing or
// null keeps the value `r` has; a value of the wrong form still fails.
template <class R, class... F>
R readOver(R r, const Json& j, const std::tuple<F...>& fields, DateForm form = DateForm::reference) {
    JsonKit::expectObject(j);
    std::apply([&](const auto&... f) { (detail::take(j, r, f, form, true), ...); }, fields);
    return r;
}

// Writing and reading of one value of a type the field list knows.
template <class T>
Json put(const T& v, DateForm form = DateForm::reference) {
    return detail::put(v, form);
}

template <class T>
T get(const Json& v, DateForm form = DateForm::reference) {
    return detail::get<T>(v, form);
}

}  // namespace JsonRecord
