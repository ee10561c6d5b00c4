#pragma once
#include <QString>
#include <QUrl>
#include <optional>

namespace wendle {

// The texts of a talent card: the person's profile handle and its address,
// and their role and sizes.
namespace TalentText {

// The profile handle the text holds, an "@name" or a link to a profile on the
// profile site, with one leading "@" (however many it was written with); none
// when it holds none. A bare name counts as a handle; a link's handle is its
// first step, whatever page of the profile, query or fragment follows it
// (a link to a post or another page of the site itself names no one). A
// handle is 1 to 30 letters, digits, dots and underscores.
std::optional<QString> handle(const QString& text);
// The https address of that handle's profile, the handle percent-encoded;
// none when the text holds no handle.
std::optional<QUrl> profileUrl(const QString& text);
// The detail without its clothing-size parts: the parts between "·" that name
// a size ("Size 10", "Shoe size 9", "M", "S/M", "EU 42", "32/34", "Waist 32in")
// are dropped, line by line, and so is a line that held nothing else.
QString withoutSizes(const QString& detail);

}  // namespace TalentText
}  // namespace wendle
