/*
 * Builds the wording that views share, as free functions from values to strings. Only kindText()
 * keeps anything between calls, a cache by extension. The date functions turn their input to local
 * time first and then format it with the default locale.
 */
#include "VeskarUI/Kit/Texts.h"

#include "Common/ByteCount.h"
#include "Common/StatusWords.h"
#include "VeskarCore/Media/Metadata.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <algorithm>
#include <string>

namespace Texts {

QString clockNoteText(const QString& camera) {
    if (camera == Metadata::unknownCamera) return QStringLiteral("This camera's clock looks wrong");
    return QStringLiteral("The ") + camera + QStringLiteral("'s clock looks wrong");
}

// Two passes: the first finds the longest run, the second writes that many zeros where a run
// starts and skips the rest of it. "9 of 10" and "10 of 10" both become "00 of 00", so the width
// holds as the count gains a digit.
QString digitPlaceholder(const QString& text) {
    // By characters, not UTF-16 units; every character Unicode marks as a number counts.
    const auto number = [](char32_t c) {
        const QChar::Category k = QChar::category(c);
        return k == QChar::Number_DecimalDigit || k == QChar::Number_Letter || k == QChar::Number_Other;
    };
    const std::u32string chars = text.toStdU32String();
    std::size_t longest = 0, run = 0;
    for (char32_t c : chars) {
        run = number(c) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    if (longest == 0) return text;
    std::u32string out;
    bool inRun = false;
    for (char32_t c : chars) {
        if (number(c)) {
            if (!inRun) out.append(longest, U'0');
            inRun = true;
        } else {
            inRun = false;
            out.push_back(c);
        }
    }
    return QString::fromStdU32String(out);
}

// `ext` comes without its dot, which is added here.
QString stopCountingText(const QString& ext, int64_t count, const QString& card) {
    return QStringLiteral("Veskar will stop counting .") + ext + QStringLiteral(" files on every card (") +
           QString::number(count) + QStringLiteral(" on ") + card +
           QStringLiteral("). Only do this for files that aren't footage, like proxies or camera index files. "
                          "If they are footage, a card could look safe to format when it isn't.\n\n"
                          "Nothing on the card is changed. You can count them again in Settings.");
}

QString dontCountText(const QString& ext) {
    return QStringLiteral("Don't count .") + ext + QStringLiteral(" files");
}

QString plugInWorkingText() { return QStringLiteral("Plug in your working drive."); }

QString shortDayText(const QString& key) {
    return Summary::dayText(key);
}

QString compactNameList(const QStringList& names) {
    if (names.isEmpty()) return {};
    if (names.size() == 1) return names.front();
    const QStringList words = names.front().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) return names.join(QStringLiteral(", "));
    // The closing space keeps "Cards B" from matching the prefix "Card ".
    const QString prefix = words.mid(0, words.size() - 1).join(QLatin1Char(' ')) + QLatin1Char(' ');
    // The first name is tested too: the prefix is rebuilt with single spaces, so a name with a
    // leading space fails to match and the full names are listed.
    for (const QString& n : names) {
        if (!n.startsWith(prefix)) return names.join(QStringLiteral(", "));
    }
    QStringList out{names.front()};
    for (qsizetype i = 1; i < names.size(); ++i) out << names[i].mid(prefix.size());
    return out.join(QStringLiteral(", "));
}

QString kindText(const QString& name, bool isFolder) {
    if (isFolder) return QStringLiteral("Folder");
    // Nothing locks this cache, so calls must all come from one thread.
    static QHash<QString, QString> cache;
    // Only what follows the last dot counts, in lower case, so "A.MOV" and "b.mov" share one
    // entry.
    const QString ext = QFileInfo(name).suffix().toLower();
    if (const auto it = cache.constFind(ext); it != cache.constEnd()) return *it;
    QString text;
    if (ext.isEmpty()) {
        text = QStringLiteral("Document");
    } else {
        // Matching by extension alone needs no real file, so a made-up name will do. An unknown
        // extension yields the default type, whose description is passed over for "XYZ file".
        const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
        const QString comment = type.isDefault() ? QString() : type.comment();
        text = comment.isEmpty() ? ext.toUpper() + QStringLiteral(" file") : comment.left(1).toUpper() + comment.mid(1);
    }
    cache.insert(ext, text);
    return text;
}

QString sizeText(int64_t bytes) {
    return ByteCount::fileStyle(bytes);
}

// Every date is shown on the user's clock and calendar, whatever zone it comes in
// (the records' dates come in UTC).
QString relativeDateTimeText(const QDateTime& when, const QDateTime& now) {
    const QLocale locale;
    const QDateTime local = when.toLocalTime();
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    // Counts calendar days, not spans of 24 hours: 23:50 seen at 00:10 is already "Yesterday". A
    // date after today gives a negative number and is written in full.
    const qint64 days = local.date().daysTo(now.toLocalTime().date());
    if (days == 0) return QStringLiteral("Today, ") + time;
    if (days == 1) return QStringLiteral("Yesterday, ") + time;
    return locale.toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ") + time;
}

QString dayTimeText(const QDateTime& when) {
    // The AP makes this a 12-hour time in any locale, while relativeDateTimeText() follows the
    // locale's own short form.
    return QLocale().toString(when.toLocalTime(), QStringLiteral("d MMM, h:mm AP"));
}

QString dayYearText(const QDateTime& when) {
    return QLocale().toString(when.toLocalTime().date(), QStringLiteral("d MMM yyyy"));
}

}  // namespace Texts
