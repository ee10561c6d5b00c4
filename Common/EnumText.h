#pragma once
#include "Common/Json.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

// One table per enumeration: every case beside the text it is written as. The
// text of a case, the case of a text and the JSON form all come from the
// table, so a case and its text are written down once.
//
//     constexpr auto roles = enumTexts<DriveRole>("role", {
//         {DriveRole::card, u"card"},
//         {DriveRole::working, u"working"},
//     });
//     roles.text(DriveRole::card)  → "card"
//     roles.fromText(u"Card")      → nothing (texts compare exactly)
template <class E>
struct EnumText {
    E value;
    QStringView text;
};

template <class E, std::size_t N>
class EnumTexts {
public:
    // `what` names the value in JSON errors ("role", "date style").
    constexpr EnumTexts(const char* what, const EnumText<E> (&rows)[N]) : what_(what) {
        for (std::size_t i = 0; i < N; ++i) rows_[i] = rows[i];
    }

    // The text of a case; empty for a value the table does not list.
    QString text(E value) const {
        for (const EnumText<E>& row : rows_)
            if (row.value == value) return row.text.toString();
        return {};
    }

    // The case whose text is exactly `text`, letter case included, or nothing.
    std::optional<E> fromText(QStringView text) const {
        for (const EnumText<E>& row : rows_)
            if (row.text == text) return row.value;
        return std::nullopt;
    }

    // The cases in table order.
    constexpr std::array<E, N> cases() const {
        std::array<E, N> out{};
        for (std::size_t i = 0; i < N; ++i) out[i] = rows_[i].value;
        return out;
    }

    // The JSON form: the text as a JSON string.
    Json toJson(E value) const { return Json(text(value)); }

    // Reads the JSON form. A value that is not a string fails with a type error
    // (302), a string that names no case with another error (501); both are
    // nlohmann::json::exception.
    E fromJson(const Json& j) const {
        if (!j.is_string()) throw nlohmann::json::type_error::create(302, std::string(what_) + " must be text", &j);
        const std::string& s = j.get_ref<const std::string&>();
        if (auto value = fromText(QString::fromStdString(s))) return *value;
        throw nlohmann::json::other_error::create(501, std::string("unknown ") + what_ + " " + s, &j);
    }

private:
    const char* what_;
    std::array<EnumText<E>, N> rows_{};
};

template <class E, std::size_t N>
constexpr EnumTexts<E, N> enumTexts(const char* what, const EnumText<E> (&rows)[N]) {
    return EnumTexts<E, N>(what, rows);
}
