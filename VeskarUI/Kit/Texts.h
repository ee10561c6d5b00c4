#pragma once
#include "VeskarUI/Kit/TitleText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

// The short texts the offload area's views share (and, from TitleText.h, a name made
// safe for a button or menu title).
namespace Texts {

// The title of the note that a camera's clock looks wrong.
QString clockNoteText(const QString& camera);
// The text with every run of digits replaced by as many zeros as the longest
// run has: the width a counting line keeps ("3 of 120" → "000 of 000").
QString digitPlaceholder(const QString& text);
// The question before an extension stops counting on every card.
QString stopCountingText(const QString& ext, int64_t count, const QString& card);
// "Don't count .MOV files": the button that stops counting an extension, and
// the start of the card menu's item that asks to.
QString dontCountText(const QString& ext);
// Where a view waits for a working drive before it can show anything.
QString plugInWorkingText();
// A day key ("yyyy-MM-dd") as the short day of the user's locale; other text unchanged.
QString shortDayText(const QString& key);
// "Card A, B, C" for names sharing all but their last word, else the names joined by ", ".
QString compactNameList(const QStringList& names);
// "Folder", "Document", the desktop's description of the file type, or "XYZ file".
QString kindText(const QString& name, bool isFolder);
// A file's size as the user reads it next to files.
QString sizeText(int64_t bytes);
// Dates in the user's locale and time zone: "Today, 3:05 PM" / "Yesterday, …" for the last two
// days, else "7 Mar 2024, 3:05 PM"; "7 Mar, 3:05 PM"; "7 Mar 2024".
QString relativeDateTimeText(const QDateTime& when, const QDateTime& now = QDateTime::currentDateTime());
QString dayTimeText(const QDateTime& when);
QString dayYearText(const QDateTime& when);

}  // namespace Texts
