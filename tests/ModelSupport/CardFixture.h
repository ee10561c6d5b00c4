#pragma once
#include "Harness.h"

#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <vector>

// Cards on real volumes for the card tests: camera clips, a working drive
// with a saved layout and a project folder, remembered destinations.

inline QByteArray bytes(int size, quint32 seed) {
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (int i = 0; i < size; ++i) out[i] = char(gen.generate() & 0xff);
    return out;
}

inline void write(const QString& path, const QByteArray& data) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

inline QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under a folder, relative to it, hidden ones included.
inline QStringList filesUnder(const QString& top) {
    QStringList out;
    QDirIterator it(top, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next().mid(top.size() + 1);
    out.sort();
    return out;
}

// Catalogues the card, its role already answered, and the working drive
// beside it into the catalog at `catalogPath`; the card's id.
inline QString catalogueCardAndDrive(const QString& catalogPath, const QString& card, const QString& work) {
    Catalog c(catalogPath);
    const QString id = catalogueVolume(c, card, DriveRole::card).uuid;
    c.setSetting(RoleKeeping::cardAnswerKey(id), "1");
    catalogueVolume(c, work, DriveRole::working);
    return id;
}

class Cards : public ModelFixture {
protected:
    // Room for the copies and the spare every copy leaves free.
    static constexpr int roomy = 160;

    void TearDown() override {
        ModelFixture::TearDown();
    }

    // A camera card: three clips of one day in a camera's folders.
    static void fillCard(const QString& mount, int size = 300000) {
        for (int i = 1; i <= 3; ++i)
            write(mount + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i), bytes(size, quint32(i)));
    }

    // Saves the first preset layout for the working drive and makes a project
    // folder in it; the folder a copy can go into (relative to the drive).
    static QString project(Catalog& catalog, const QString& drive, const QString& mount, const QString& name) {
        const FolderTemplate layout = FolderTemplate::presets().front().template_;
        layout.save(drive, catalog);
        const QString folder =
            "Clients/Acme/" + layout.shootFolderName(Date::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0))), name) +
            "/Video";
        QDir().mkpath(mount + u'/' + folder);
        return folder;
    }

    // A card of three clips beside a working drive with its layout and a
    // project "Launch", catalogued (the card's role already answered); the
    // model is not started.
    struct CardBeside {
        QString card, work, dest;
    };
    CardBeside catalogueCardBeside(MountedVolume& card, MountedVolume& work, int clipSize) {
        CardBeside s;
        fillCard(card.mountPoint(), clipSize);
        Catalog c(space.catalogPath());
        s.card = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
        c.setSetting(RoleKeeping::cardAnswerKey(s.card), "1");
        s.work = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        s.dest = project(c, s.work, work.mountPoint(), "Launch");
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
        return s;
    }

    // Cards of three clips each (every card's first clip its own), beside a
    // working drive with a project "Launch" and a folder "Card N" in it for
    // each card, catalogued; the model is not started.
    struct CardsToOneDrive {
        QStringList cards;
        QString work, dest;
    };
    CardsToOneDrive catalogueCardsToOneDrive(const std::vector<MountedVolume*>& cards, MountedVolume& work) {
        CardsToOneDrive s;
        Catalog c(space.catalogPath());
        for (MountedVolume* v : cards) {
            fillCard(v->mountPoint(), 200000);
            write(v->mountPoint() + "/DCIM/100TEST/CLIP1.MOV", bytes(200000, qHash(v->uuid)));
            s.cards << catalogueVolume(c, v->mountPoint(), DriveRole::card).uuid;
            c.setSetting(RoleKeeping::cardAnswerKey(s.cards.last()), "1");
        }
        s.work = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        s.dest = project(c, s.work, work.mountPoint(), "Launch");
        for (qsizetype i = 0; i < s.cards.size(); ++i)
            QDir().mkpath(work.mountPoint() + u'/' + s.dest + QStringLiteral("/Card %1").arg(i));
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
        return s;
    }

    // Remembers each card's own folder and checks the cards again, so that
    // each has its copy plan.
    static void planEachToItsFolder(AppModel& m, const CardsToOneDrive& s) {
        ASSERT_TRUE(finished(m.idle(), 30000));
        for (qsizetype i = 0; i < s.cards.size(); ++i) {
            ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(s.cards[i]));
            rememberFolder(m, s.cards[i], s.work, s.dest + QStringLiteral("/Card %1").arg(i));
        }
        m.recheckCards();
        ASSERT_TRUE(finished(m.idle(), 30000));
        for (const QString& card : s.cards)
            ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(card)) << card.toStdString();
    }

    // Remembers `folder` for every group of the card's published result.
    static void rememberFolder(AppModel& m, const QString& card, const QString& drive, const QString& folder) {
        for (const Check1Result::Group& g : m.cards().values(&CardSession::check1).at(card).groups)
            m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, card, drive, g),
                                   folder);
    }
};

