#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/Drives/DriveSessions.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <memory>

class Catalog;
class CardSessions;
class DriveList;
struct Check1Result;

// Whether a copied card's note that its files have one checked copy shows:
// not when the catalog finds the card's files on a backup drive as well. The
// answer is kept on the card's session with what it was asked for (its files
// and the backup drives as they stand); a new question is answered off the GUI
// thread, and `changed` says when an answer changed what shows. The model owns
// one (secondCopyAnswers()) and announces a change as Field::secondCopy.
class SecondCopyAnswers final : public QObject {
    Q_OBJECT

public:
    // `catalog`: the model's, read off this thread once start-up opened it; `pool`: where it is read.
    SecondCopyAnswers(const DriveList& drives, const DriveSessions& plugged, CardSessions& cards,
                   const std::unique_ptr<Catalog>& catalog, QThreadPool& pool, QObject* parent = nullptr);

    // Whether the note shows for the card's check. Until the catalog has
    // answered a new question it shows; the answer hides it when the card is
    // on a backup drive after all. Never reads the catalog on this thread.
    bool shows(const Check1Result& result);
    // What of a backup drive the answer depends on: its id, its file counts,
    // when it was last seen and where it is mounted.
    QString keyPart(const DriveRecord& drive) const;

signals:
    void changed();

private:
    void answered(const QString& card, const QString& key, bool onBackup);

    const DriveList& drives_;
    const DriveSessions& plugged_;
    CardSessions& cards_;
    const std::unique_ptr<Catalog>& catalog_;
    QThreadPool& pool_;
};
