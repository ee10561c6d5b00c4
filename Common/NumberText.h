#pragma once
#include <QString>
#include <cstdint>

// Numbers written as text the same way in every locale: a point for the decimal
// separator, no grouping. The application object sets the C library's locale
// from the environment, so the printf family would write a comma under some
// locales; these go through std::to_chars, which never looks at the locale.
namespace NumberText {

// As "%.Nf" would write it in the C locale ("0.5000", "-0.0000", "nan", "inf").
QString fixed(double value, int decimals);

// Upper-case hexadecimal digits, padded with zeros to at least `width`.
QString upperHex(std::uint64_t value, int width);

}  // namespace NumberText
