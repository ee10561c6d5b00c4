#pragma once
#include "WendleCore/Handoff/HandoffPackage.h"
#include "WendleCore/Store/Storage.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"
#include "WendleSync/StopFlag.h"

#include <QString>
#include <QThreadPool>
#include <QUuid>
#include <functional>
#include <map>

// The worker's half of bringing a project here: opening the package the other
// computer left, and writing its files into this store piece by piece. Every
// call runs on one worker thread and blocks it.
namespace wendle::HandoffReceiving {

// The package in the base64 box: decoded strictly, opened with the lock, of
// version 1, moving `project`, with that project's own board and no parent
// for it. Throws HandoffProblem damaged otherwise.
HandoffPackage openPackage(const QString& box, const HandoffLock& lock, const QUuid& project);

// Writes the files the store does not hold yet, fetching their pieces
// through a PieceFetcher on `pool`; `done` hears the bytes of each piece
// written and of each file found here. Gives the copy here of each video by
// its path on the other computer. On any failure (or `stop`) the file being
// written is deleted and the failure thrown; files finished before stay.
std::map<QString, QString> receiveFiles(const HandoffPackage& package, Storage& store, const ShareServer& server,
                                        const HandoffLock& lock, QThreadPool& pool, const StopFlag& stop,
                                        const std::function<void(qint64)>& done);

}  // namespace wendle::HandoffReceiving
