#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleModel/Drawings.h"
#include "WendleSync/ShareServer.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace wendle {

// What the sharing feature's sends reach besides the boards; the model fills it.
struct SharingReach {
    std::function<ShareServer()> shareServer;
    // The board's PDF and preview picture, as the views draw them.
    std::function<Drawings&()> drawings;
    // Posters and web copies of videos; none: the media reader beside the program.
    std::function<QByteArray(const QString& movie)> poster;
    std::function<QString(const QString& movie, double seconds)> webVideo;
    // The bytes of a pasted picture still being written to the store.
    std::function<std::optional<QByteArray>(const QString& name)> pendingPicture;
    // The live updates: whether they are on (the program's model), the wait
    // on the model's clock, and the crew phones' half of a push.
    std::function<bool()> liveLinks;
    std::function<void(double seconds, std::function<void()> wake)> after;
    std::function<bool(const QUuid& board, const CardHeights& heights)> phoneNeedsUpdate;
    std::function<Tasks::Task(const QUuid& board, const CardHeights& heights)> sendToPhone;
    // The switch-offs' retry waits (none: a timer of their own), and whether
    // they are retried on a timer at all (the program's model only).
    std::function<void(double seconds, std::function<void()> wake)> switchOffAfter;
    bool switchOffRetries = false;
};

}  // namespace wendle
