// Sealing an 8 MiB piece of a moved board and naming it (the SHA-256 of its
// box), against SHA-256 alone over the same bytes, in the same run (goal: at
// most 3 times that). Release build; prints the times and the ratio.
#include "WendleCore/Handoff/Handoff.h"
#include "WendleSync/HandoffKey.h"
#include "WendleSync/HandoffLock.h"

#include "BestTime.h"

#include <QByteArray>
#include <cstdio>

using namespace wendle;

namespace {
volatile qsizetype handoffSink = 0;
}  // namespace

int main() {
    QByteArray piece(qsizetype(Handoff::pieceSize), '\0');
    for (qsizetype i = 0; i < piece.size(); ++i) piece[i] = char((i * 2654435761u) >> 13);
    const HandoffLock lock(HandoffKey::make());

    const double hashOnly = best(7, [&] { handoffSink = handoffSink + HandoffLock::hash(piece).size(); });
    const double sealed = best(7, [&] {
        const QByteArray box = lock.seal(piece);
        handoffSink = handoffSink + HandoffLock::hash(box).size() + box.size();
    });
    std::printf("an 8 MiB piece: sealed and named %.1f ms; SHA-256 alone %.1f ms; ratio %.2f (goal <= 3)\n",
                sealed * 1e3, hashOnly * 1e3, sealed / hashOnly);
    return 0;
}
