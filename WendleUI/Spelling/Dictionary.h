#pragma once
#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace wendle {

// One Hunspell dictionary (its .aff and .dic pair), with words turned to and
// from the dictionary's own encoding. It may be opened on any thread and then
// used on the one thread that holds it.
class Dictionary {
public:
    // The dictionary `name` (such as "en_US") in `folder`; none, logged, when
    // its files are missing or written in an encoding this does not read.
    static std::unique_ptr<Dictionary> open(const QString& folder, const QString& name);
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    const QString& name() const { return name_; }
    // Whether the word is written only in the scripts the dictionary spells
    // with (those of the letters it tries in its suggestions): a word of
    // another script is none of its business. Every word, when it names none.
    bool covers(const QString& word) const;
    // False also for a word the dictionary's encoding cannot hold.
    bool knows(const QString& word);
    QStringList suggestions(const QString& word);
    // Known from now on, for as long as the dictionary is open.
    void add(const QString& word);

private:
    Dictionary(std::unique_ptr<Hunspell> hunspell, bool utf8, QString name, QSet<QChar::Script> scripts);
    // Empty when the word cannot be written in the dictionary's encoding.
    std::string encoded(const QString& word) const;
    QString decoded(const std::string& word) const;

    std::unique_ptr<Hunspell> hunspell_;
    bool utf8_;
    QString name_;
    QSet<QChar::Script> scripts_;
};

}  // namespace wendle
