#pragma once
#include <QHash>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <vector>

namespace wendle {

class Dictionary;

// The words the planning area's editors mark: Hunspell dictionaries and the
// user's own word list. The dictionaries and the list are read off the GUI
// thread when the checker is made; until they are in, every word counts as
// right. Words added go into the dictionaries at once and into the list on
// disk in the background, one write after another, each the whole list.
// Suggestions take a tenth of a second or more: they are looked up on a thread
// of their own, in dictionaries of its own (a dictionary is never used from
// two threads), which learn the words added in the same order.
class SpellChecker : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QString folder;     // where the .aff and .dic files are
        QStringList names;  // dictionaries, most wanted first; those not installed are left out
        QString wordList;   // the personal word list
        // Called on the suggestions' thread before each lookup (tests hold it there).
        std::function<void(const QString& word)> suggesting;
    };
    // The system's dictionaries (/usr/share/hunspell): the user's locale's,
    // when installed, then American English; the list in the data folder.
    static Setup defaults();
    // The program's one checker, made and loading on first use; it goes with the application.
    static SpellChecker& shared();

    explicit SpellChecker(Setup setup, QObject* parent = nullptr);
    ~SpellChecker() override;

    bool ready() const { return ready_; }
    // The dictionaries that were found and read, in the order asked for.
    QStringList dictionaries() const;
    // True when a dictionary or the word list knows the word, for a word of a
    // script none of the dictionaries spells with, and for every word until
    // the dictionaries are in or when none could be read.
    bool isRight(const QString& word);
    // How often a word was looked up in the dictionaries: each word once, until
    // the words known change.
    int lookups() const { return lookups_; }
    // At most `most` different suggestions, the first dictionary's first,
    // looked up off the GUI thread; none when no dictionary could be read.
    QFuture<QStringList> suggest(const QString& word, int most = 5);
    // "Add to Dictionary": known from now on, and kept in the word list. A word
    // with white space in it, or none, is not taken.
    void addWord(const QString& word);
    // Blocks until the word list's writes asked for so far are done.
    void waitForWrites();

signals:
    // The dictionaries came in or a word was added: marks may have changed.
    void changed();

private:
    struct Loaded;
    struct Suggesting;
    void take(const std::shared_ptr<Loaded>& loaded);
    // Words the suggestions' dictionaries learn, after what they learnt before.
    void teach(const QStringList& words);

    const Setup setup_;
    std::vector<std::unique_ptr<Dictionary>> dictionaries_;
    QSet<QString> own_;
    // What the dictionaries said of each word asked about: marking goes over a
    // whole paragraph at each key typed in it, on the GUI thread.
    QHash<QString, bool> verdicts_;
    int lookups_ = 0;
    bool ready_ = false;
    // Touched only on `suggesting_`'s thread.
    std::shared_ptr<Suggesting> suggester_;
    // One thread: the load, then each write of the list, in order.
    QThreadPool work_;
    // One thread: the suggestions' dictionaries read, then each word learnt
    // and each lookup, in order. Last with `work_`, so both are finished
    // first when the checker goes.
    QThreadPool suggesting_;
};

}  // namespace wendle
