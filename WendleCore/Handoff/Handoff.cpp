/*
 * Copies boards in two passes: the first maps each old id to a new one, the second rewrites ids,
 * parents and card links through that finished map, so a board may name one that comes later in
 * the list.
 */
#include "WendleCore/Handoff/Handoff.h"

#include "WendleCore/Share/SharePageWords.h"

#include <QHash>

namespace wendle::Handoff {

QString copySuffix() { return QStringLiteral(" (from your other computer)"); }

Copied asCopy(const std::vector<Board>& boards, const QUuid& project, Date now) {
    QHash<QUuid, QUuid> fresh;
    for (const Board& b : boards) fresh.insert(b.id, QUuid::createUuid());  // a repeated id: the later drawing wins
    if (!fresh.contains(project)) throw Problem();

    Copied out;
    out.boards.reserve(boards.size());
    for (const Board& from : boards) {
        Board b = from;
        const QUuid old = b.id;
        b.id = fresh.value(old);
        // A parent outside the set keeps its old id.
        if (b.parent && fresh.contains(*b.parent)) b.parent = fresh.value(*b.parent);
        for (std::size_t i = 0; i < b.free.size(); ++i) {
            const std::optional<QUuid>& link = std::as_const(b.free)[i].link;
            if (link && fresh.contains(*link)) b.free[i].link = fresh.value(*link);
        }
        b.share.reset();
        b.phone.reset();
        b.away.reset();
        // Compared by the old id, as b.id is already the fresh one. An empty title ends as
        // "Untitled board (from your other computer)".
        if (old == project) {
            b.title = (b.title.isEmpty() ? SharePageWords::untitledBoard() : b.title) + copySuffix();
            b.edited = now;
        }
        out.boards.push_back(std::move(b));
    }
    out.project = fresh.value(project);
    return out;
}

}  // namespace wendle::Handoff
