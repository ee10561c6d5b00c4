#pragma once
// The shoots' fixture: a real model on real volumes and a real catalog, with
// cards of clips shot at given times, working drives of the first preset
// layout, their projects, and what the new-shoot form would make.
#include "Harness.h"

#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

class Shoots : public ModelFixture {
protected:
    static Date at(int y, int mo, int d, int h, int mi) {
        return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi)));
    }

    // A file of its own bytes, last changed (and so shot) at `when`.
    static void clip(const QString& path, Date when, int size = 200000) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray data(size, Qt::Uninitialized);
        const uint seed = qHash(path);
        for (int i = 0; i < size; ++i) data[i] = char((seed >> (i % 24)) + uint(i) * 7u);
        ASSERT_EQ(f.write(data), data.size());
        f.close();
        const qint64 ms = when.toQDateTime().toMSecsSinceEpoch();
        timespec times[2] = {{ms / 1000, 0}, {ms / 1000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.toUtf8().constData(), times, 0), 0);
    }

    static QStringList shootFilesUnder(const QString& top) {
        QStringList out;
        QDirIterator it(top, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next().mid(top.size() + 1);
        out.sort();
        return out;
    }

    static std::optional<QString> answerOf(const QFuture<std::optional<QString>>& f) {
        return f.resultCount() > 0 ? f.result() : std::nullopt;
    }

    static bool landed(const QFuture<std::optional<QString>>& f) { return finished(QFuture<void>(f)); }

    static inline const Date cardDay = at(2024, 5, 2, 10, 0);

    void TearDown() override {
        ModelFixture::TearDown();
    }

    static FolderTemplate layout() { return FolderTemplate::presets().front().template_; }

    // A plugged-in working drive with the first preset layout saved; its uuid.
    QString workingDrive(MountedVolume& v) {
        Catalog c(space.catalogPath());
        const QString id = catalogueVolume(c, v.mountPoint(), DriveRole::working).uuid;
        layout().save(id, c);
        QDir().mkpath(v.mountPoint() + "/Clients");  // the layout's folder above the clients
        return id;
    }

    // A project folder of the layout dated `when` on the drive; its path on the drive.
    static QString project(const QString& mount, Date when, const QString& name) {
        const QString path = "Clients/Acme/" + layout().shootFolderName(when, name);
        QDir().mkpath(mount + u'/' + path);
        return path;
    }

    // Three clips of one camera, shot from `first` on, a minute apart.
    static void fillCard(const QString& mount, Date first) {
        for (int i = 0; i < 3; ++i)
            clip(mount + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i + 1), first.addingSeconds(60.0 * i));
    }

    // Plugs the card in and waits until it is checked.
    QString plugCard(AppModel& m, MountedVolume& card) {
        emit events().mounted(card.mountPoint());
        EXPECT_TRUE(runUntil([&] { return m.cards().values(&CardSession::check1).contains(card.uuid); }));
        EXPECT_TRUE(finished(m.idle(), 30000));
        return card.uuid;
    }

    // What the new-shoot form would make for the card on the drive.
    static std::pair<NewShoot::Request, NewShoot::Plan> newShoot(AppModel& m, const CardMedia& media,
                                                                 const QString& mount, const QString& drive,
                                                                 const QString& client, const QString& name) {
        const NewShoot::Request request =
            NewShoot::Request::forCard(media, client, name, cardDay, NewShoot::dateStyle(m.catalog()), {});
        return {request, NewShoot::plan(mount, request, FolderTemplate::forDrive(drive, m.catalog()))};
    }

    static std::optional<CardMedia> mediaOf(AppModel& m, const QString& card, std::optional<QString> day = {}) {
        CardSession* session = m.card(card);
        if (!session) return std::nullopt;
        const QFuture<std::optional<CardMedia>> f = session->media(day);
        if (!finished(QFuture<void>(f))) return std::nullopt;
        return f.resultCount() > 0 ? f.result() : std::nullopt;
    }
};
