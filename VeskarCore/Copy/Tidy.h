#pragma once
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

class Catalog;

// Tidying up after a downloads sort: the originals go to the Bin once their
// copies check out.
namespace Tidy {

// Moves the file at a file URL to the Bin. Nothing when it went; otherwise the
// sentence the system gave why not. May be called from any thread.
using Bin = std::function<std::optional<QString>(const QUrl& file)>;

// The process-wide way to the Bin. It starts as the desktop's trash (the XDG
// trash of the home folder, moveToTrash below); tests replace it. Setting an
// empty function brings the trash back.
Bin realBin();
void setRealBin(Bin bin);

// The desktop's trash itself: the URL's local file is renamed into the XDG
// trash of the home folder, beside a record of where it was (which the file
// manager puts it back by), never over anything there. It is never copied or
// deleted: when it can't be renamed there (the trash on another file system,
// say) it stays where it is, and the system's reason comes back.
std::optional<QString> moveToTrash(const QUrl& file);

// What happened to one original: moved to the Bin, or kept with the sentence why.
struct Result {
    enum class Case { kept, binned };
    Case kind = Case::kept;
    QString reason;  // empty unless kept

    static Result kept(QString why) { return {Case::kept, std::move(why)}; }
    static Result binned() { return {Case::binned, {}}; }
    bool operator==(const Result&) const = default;
};

// The outcome for one copied file: the copy's name and what became of its original.
struct Outcome {
    QString name;
    Result result;
    bool operator==(const Outcome&) const = default;
};

// Moves the originals of a finished copy from the user's Downloads folder to the
// Bin, one outcome per copied file of the report, in its order. Only when the
// user confirmed, only from the Downloads folder on this computer's own disk,
// only while the working drive is plugged in as the plan expects; and for each
// file only when the original is the very file that was copied, unchanged, and
// its copy was read back from the drive (not only from memory) when it was
// made, is still in a project's Assets folder and, read again from the drive
// itself, gives the fingerprint written with it. Everything else keeps the original with a
// sentence why. Never throws; nothing on disk changes but `bin`'s moves. The
// work context counts the copies read again (files and bytes) and binds its
// settings; the check is not stopped part-way, so every file gets its answer.
std::vector<Outcome> binOriginals(const VerifiedCopy::Report& report, const VerifiedCopy::Plan& plan,
                                  const QString& downloads, bool userConfirmed, Catalog& catalog, const Bin& bin,
                                  const WorkContext& work = WorkContext());

// The days after which the desktop removes old items from the Bin by itself;
// nothing when it keeps them. It reads the desktop's settings from the disk
// each time it is asked, so it is never asked on the GUI thread. Tests put
// another reading in its place; an empty function brings the desktop's back.
using BinAge = std::function<std::optional<int>()>;
std::optional<int> binEmptiesAfter();
void setBinAge(BinAge reading);
// The same: whether it empties itself, and after how many days (30 when it doesn't say).
inline constexpr int binUsualDays = 30;
bool binEmptiesItself();
int binEmptiesAfterDays();

}  // namespace Tidy
