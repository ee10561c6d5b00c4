/*
 * Opens a pair of Hunspell files as one object that speaks QString. open() checks the files, loads
 * them and settles the encoding; after that, words go in through encoded() and suggestions come
 * out through decoded(). The lock from openings() covers only the making and freeing of Hunspell
 * objects, not the lookups, so one dictionary must not be used by two threads at once.
 */
#include "WendleUI/Spelling/Dictionary.h"

#include "WendleUI/Spelling/SpellingLog.h"

#include <QFile>
#include <QFileInfo>
#include <hunspell.hxx>
#include <mutex>

namespace wendle {

namespace {

// Hunspell builds a table of the whole library when a first dictionary opens
// and frees it when the last one goes, counting them without a lock: the
// opening and closing of every dictionary of the program go one at a time.
std::mutex& openings() {
    static std::mutex mutex;
    return mutex;
}

// The scripts of the letters on the TRY line of a dictionary's affix file.
QSet<QChar::Script> scriptsOf(const QString& aff, bool utf8) {
    // An unreadable file or one with no TRY line leaves this empty, which covers() takes as
    // covering every word.
    QSet<QChar::Script> scripts;
    QFile file(aff);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSpelling) << "the affix file" << aff << "could not be read:" << file.errorString();
        return scripts;
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith("TRY ") && !line.startsWith("TRY\t")) continue;
        // "TRY" and its space or tab are 4 bytes, so the letters start at 4.
        const QString letters = utf8 ? QString::fromUtf8(line.mid(4)) : QString::fromLatin1(line.mid(4));
        for (const char32_t c : letters.toUcs4()) {
            if (QChar::isLetter(c)) scripts.insert(QChar::script(c));
        }
        break;
    }
    return scripts;
}

}  // namespace

std::unique_ptr<Dictionary> Dictionary::open(const QString& folder, const QString& name) {
    const QString base = folder + QLatin1Char('/') + name;
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile()) {
        qCDebug(lcSpelling) << "no dictionary" << name << "in" << folder;
        return nullptr;
    }
    std::unique_lock opening(openings());
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // Released before the encoding check, because the branch that drops the dictionary locks the
    // same mutex again, and a std::mutex must not be locked twice by one thread.
    opening.unlock();
    const QByteArray encoding = QByteArray(hunspell->get_dic_encoding()).toUpper();
    const bool utf8 = encoding == "UTF-8" || encoding == "UTF8";
    if (!utf8 && encoding != "ISO8859-1" && encoding != "ISO-8859-1") {
        qCWarning(lcSpelling) << "dictionary" << name << "left out: its encoding" << encoding << "is not read here";
        const std::lock_guard closing(openings());
        // Freed by hand while the lock is held: left to the return, hunspell would go after
        // closing had unlocked, as locals are destroyed in reverse order.
        hunspell.reset();
        return nullptr;
    }
    return std::unique_ptr<Dictionary>(new Dictionary(std::move(hunspell), utf8, name, scriptsOf(aff, utf8)));
}

Dictionary::Dictionary(std::unique_ptr<Hunspell> hunspell, bool utf8, QString name, QSet<QChar::Script> scripts)
    : hunspell_(std::move(hunspell)), utf8_(utf8), name_(std::move(name)), scripts_(std::move(scripts)) {}

Dictionary::~Dictionary() {
    const std::lock_guard closing(openings());
    // Members are destroyed after this body, when the lock is gone, so the Hunspell object is
    // freed here.
    hunspell_.reset();
}

std::string Dictionary::encoded(const QString& word) const {
    if (utf8_) return word.toStdString();
    for (const QChar c : word) {
        // Latin-1 ends at U+00FF: "é" (U+00E9) passes, while "œ" (U+0153) gives an empty string,
        // which the callers treat as a word the dictionary cannot take.
        if (c.unicode() > 0xFF) return {};
    }
    return word.toLatin1().toStdString();
}

QString Dictionary::decoded(const std::string& word) const {
    return utf8_ ? QString::fromStdString(word) : QString::fromLatin1(word.data(), qsizetype(word.size()));
}

bool Dictionary::covers(const QString& word) const {
    if (scripts_.isEmpty()) return true;
    for (const char32_t c : word.toUcs4()) {
        // Only letters count, so digits, hyphens and apostrophes never rule a word out.
        if (QChar::isLetter(c) && !scripts_.contains(QChar::script(c))) return false;
    }
    return true;
}

bool Dictionary::knows(const QString& word) {
    const std::string text = encoded(word);
    return !text.empty() && hunspell_->spell(text);
}

QStringList Dictionary::suggestions(const QString& word) {
    QStringList out;
    const std::string text = encoded(word);
    if (text.empty()) return out;
    for (const std::string& s : hunspell_->suggest(text)) out << decoded(s);
    return out;
}

void Dictionary::add(const QString& word) {
    const std::string text = encoded(word);
    if (!text.empty()) hunspell_->add(text);
}

}  // namespace wendle
