#pragma once
#include "WendleCore/Writing/HouseStyleFields.h"
#include "WendleWriting/WriterStatus.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <vector>

namespace wendle {

// The planning area's writer. `status` never waits and may be called on any
// thread. `writeUp` and `fill` block the calling worker thread (never the GUI
// thread) until the answer is in; each ends early once `stop` is set, and every
// failure, a stop included, reaches the caller as a WriterProblem.
class WritingService {
public:
    virtual ~WritingService() = default;

    virtual WriterStatus status() const = 0;
    // The finished text of the box `field` describes, from the user's rough notes.
    virtual QString writeUp(const HouseStyle::Field& field, const QString& notes, const QString& project,
                            const QStringList& voice, const QStringList& avoid, const std::atomic<bool>& stop) = 0;
    // From box key to text, holding only the boxes the brief gave something for.
    virtual std::map<QString, QString> fill(const QString& brief, const std::vector<HouseStyle::Field>& fields,
                                            const QStringList& voice, const QStringList& avoid,
                                            const std::atomic<bool>& stop) = 0;
    // Looks again at what `status` reads, waiting a moment for it (off the GUI
    // thread), and gives the status it then reads.
    virtual WriterStatus probe() { return status(); }
};

}  // namespace wendle
