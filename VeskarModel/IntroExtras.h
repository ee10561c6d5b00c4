#pragma once
#include <QString>
#include <optional>

// What the planning area adds to the first-run intro, set once at launch on
// the main thread and empty until then: a news line for the welcome page
// (bold between double asterisks) and a line saying when its work goes
// online, which changes the access page's privacy line.
namespace IntroExtras {

inline std::optional<QString> news;
inline std::optional<QString> online;

}  // namespace IntroExtras
