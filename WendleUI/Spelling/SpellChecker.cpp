/*
 * Judges words on the caller's thread and leaves slow work to two pools of one thread each. The
 * constructor opens the dictionaries twice: one set comes to dictionaries_ through take(), the
 * other stays in suggester_ for the tasks of suggesting_, since a Dictionary serves one thread at
 * a time. Until take() has run, isRight() calls every word right; changed() then tells listeners
 * to ask again. An added word goes to own_, to both sets and to the file.
 */
#include "WendleUI/Spelling/SpellChecker.h"

#include "Common/Tasks.h"
#include "WendleUI/Spelling/Dictionary.h"
#include "WendleUI/Spelling/PersonalWords.h"
#include "WendleUI/Spelling/SpellingLog.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace wendle {

namespace {

constexpr qsizetype kMostVerdicts = 100000;

using Dictionaries = std::vector<std::unique_ptr<Dictionary>>;

Dictionaries openAll(const SpellChecker::Setup& setup) {
    Dictionaries out;
    for (const QString& name : setup.names) {
        // A name that does not open is skipped; the others keep their order, which is also the
        // order of their suggestions.
        if (auto dictionary = Dictionary::open(setup.folder, name)) out.push_back(std::move(dictionary));
    }
    return out;
}

}  // namespace

struct SpellChecker::Suggesting {
    Dictionaries dictionaries;
};

struct SpellChecker::Loaded {
    std::vector<std::unique_ptr<Dictionary>> dictionaries;
    QStringList words;
};

SpellChecker::Setup SpellChecker::defaults() {
    Setup setup;
    setup.folder = QStringLiteral("/usr/share/hunspell");
    const QString english = QStringLiteral("en_US");
    const QString own = QLocale::system().name();
    // A system set to de_DE gives de_DE, then en_US; one set to en_US or C gives en_US alone.
    if (own != english && own != QLatin1String("C")) setup.names << own;
    setup.names << english;
    setup.wordList = PersonalWords::defaultPath();
    return setup;
}

SpellChecker& SpellChecker::shared() {
    // The application owns the checker and deletes it; the QPointer then turns null instead of
    // dangling.
    static QPointer<SpellChecker> checker;
    if (!checker) checker = new SpellChecker(defaults(), QCoreApplication::instance());
    return *checker;
}

SpellChecker::SpellChecker(Setup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), suggester_(std::make_shared<Suggesting>()) {
    // One thread a pool keeps tasks in the order they were started: the list is read before any
    // write to it, and the suggester's dictionaries are open before a suggestion or a new word
    // needs them.
    work_.setMaxThreadCount(1);
    suggesting_.setMaxThreadCount(1);
    suggesting_.start([suggester = suggester_, setup = setup_] { suggester->dictionaries = openAll(setup); });
    const QFuture<std::shared_ptr<Loaded>> loading = QtConcurrent::run(&work_, [setup = setup_] {
        auto loaded = std::make_shared<Loaded>();
        loaded->dictionaries = openAll(setup);
        if (loaded->dictionaries.empty()) qCWarning(lcSpelling) << "no dictionary of" << setup.names << "in" << setup.folder;
        loaded->words = PersonalWords::read(setup.wordList).value_or(QStringList());
        return loaded;
    });
    Tasks::whenFinished<std::shared_ptr<Loaded>>(this, loading, [this](const QFuture<std::shared_ptr<Loaded>>& done) {
        take(done.result());
    });
}

SpellChecker::~SpellChecker() {
    // Blocks until the queued tasks have run, writes of the word list among them.
    work_.waitForDone();
    suggesting_.waitForDone();
}

void SpellChecker::take(const std::shared_ptr<Loaded>& loaded) {
    dictionaries_ = std::move(loaded->dictionaries);
    // Words added while the dictionaries were read join those of the list.
    for (const QString& word : std::as_const(loaded->words)) own_.insert(word);
    for (auto& dictionary : dictionaries_) {
        for (const QString& word : std::as_const(own_)) dictionary->add(word);
    }
    // Only the list's words are passed on, as addWord() has already taught the suggester those
    // added meanwhile.
    teach(loaded->words);
    verdicts_.clear();
    ready_ = true;
    emit changed();
}

QStringList SpellChecker::dictionaries() const {
    QStringList names;
    for (const auto& dictionary : dictionaries_) names << dictionary->name();
    return names;
}

bool SpellChecker::isRight(const QString& word) {
    // own_ matches the exact spelling only; other forms go on to the dictionaries, which were
    // given the word too.
    if (dictionaries_.empty() || own_.contains(word)) return true;
    if (const auto known = verdicts_.constFind(word); known != verdicts_.cend()) return *known;
    // A bound on what is kept: a long session of ever new words starts again.
    if (verdicts_.size() >= kMostVerdicts) verdicts_.clear();
    ++lookups_;
    // A word of a script no dictionary spells with (a name in Cyrillic, a
    // place in kanji) cannot be told wrong.
    bool covered = false;
    const auto knows = [&](const std::unique_ptr<Dictionary>& dictionary) {
        if (!dictionary->covers(word)) return false;
        covered = true;
        return dictionary->knows(word);
    };
    // The search stops at the first dictionary that knows the word. covered is read only after a
    // search that found none, so a word some dictionary covers but none knows is wrong, and one
    // that none covers is right.
    const bool right = std::any_of(dictionaries_.begin(), dictionaries_.end(), knows) || !covered;
    verdicts_.insert(word, right);
    return right;
}

QFuture<QStringList> SpellChecker::suggest(const QString& word, int most) {
    return QtConcurrent::run(&suggesting_, [suggester = suggester_, hold = setup_.suggesting, word, most] {
        // Runs on the pool's one thread, so time spent here also delays the tasks queued behind.
        if (hold) hold(word);
        QStringList out;
        for (auto& dictionary : suggester->dictionaries) {
            for (const QString& suggestion : dictionary->suggestions(word)) {
                // Tested before adding, so a most of 0 gives an empty list; repeats from a second
                // dictionary do not count towards it.
                if (out.size() >= most) return out;
                if (!out.contains(suggestion)) out << suggestion;
            }
        }
        return out;
    });
}

void SpellChecker::teach(const QStringList& words) {
    if (words.isEmpty()) return;
    suggesting_.start([suggester = suggester_, words] {
        for (auto& dictionary : suggester->dictionaries) {
            for (const QString& word : words) dictionary->add(word);
        }
    });
}

void SpellChecker::addWord(const QString& word) {
    // The file holds one word a line and read() trims each, so a word with a line break or an
    // outer space would not come back as it was.
    if (word.isEmpty() || std::any_of(word.begin(), word.end(), [](QChar c) { return c.isSpace(); })) return;
    own_.insert(word);
    for (auto& dictionary : dictionaries_) dictionary->add(word);
    teach({word});
    // A kept verdict may have called this word, or a form of it, wrong.
    verdicts_.clear();
    emit changed();
    // The whole list each time, so a word whose write failed goes with the next.
    work_.start([path = setup_.wordList, words = QStringList(own_.begin(), own_.end())] {
        QString error;
        // keep() merges with the words in the file, so a word added before take() has filled own_
        // does not wipe out the rest of the list.
        if (!PersonalWords::keep(path, words, &error))
            qCWarning(lcSpelling) << "the word list" << path << "was not written:" << error;
    });
}

// Covers the first load as well, which shares this pool, but not the call of take() that follows
// it.
void SpellChecker::waitForWrites() { work_.waitForDone(); }

}  // namespace wendle
