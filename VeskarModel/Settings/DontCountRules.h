#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class DontCountHost;
class QThreadPool;

// The kinds of file the user no longer wants counted on cards (the catalog's
// ignore rules, kept in memory with the settings as Field::settings). A rule
// added or taken away is kept at once and stored off the GUI thread; the cards
// plugged in are then read again on the job chain, after the write, so their
// reads see it. A rule that could not be stored is not kept either, and the
// failure is told. The model owns one (dontCountRules()); it reaches the rest
// only through DontCountHost.
class DontCountRules final : public QObject {
    Q_OBJECT

public:
    // `writes`: the queue's pool the rules are stored on (SettingWrites::pool).
    DontCountRules(DontCountHost& host, QThreadPool& writes, QObject* parent = nullptr);

    // Answers the question about a card's kind of file (it goes) and adds the rule.
    void dontCount(const QString& ext);
    void countAgain(const QString& ext);
    // The rules as kept, sorted: without a leading dot, upper-cased.
    QStringList ignoredExtensions() const;

private:
    void change(const QString& given, bool ignore);

    DontCountHost& host_;
    QThreadPool& writes_;
};
