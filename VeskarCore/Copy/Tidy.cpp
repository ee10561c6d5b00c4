#include "VeskarCore/Copy/Tidy.h"

#include "Platform/TrashSettings.h"

#include <QFile>
#include <memory>
#include <mutex>

namespace Tidy {

namespace {
std::mutex binLock;
std::shared_ptr<const Bin> current;
}  // namespace

std::optional<QString> moveToTrash(const QUrl& file) {
    if (!file.isLocalFile()) return QStringLiteral("Only a file on this computer can go to the Bin.");
    QFile f(file.toLocalFile());
    if (f.moveToTrash()) return std::nullopt;
    return f.errorString();
}

Bin realBin() {
    std::lock_guard lock(binLock);
    if (current) return *current;
    return &moveToTrash;
}

void setRealBin(Bin bin) {
    auto next = bin ? std::make_shared<const Bin>(std::move(bin)) : nullptr;
    std::lock_guard lock(binLock);
    current = std::move(next);
}

}  // namespace Tidy

namespace Tidy {

bool binEmptiesItself() { return Platform::trashEmptiesAfterDays().has_value(); }

int binEmptiesAfterDays() { return Platform::trashEmptiesAfterDays().value_or(30); }

}  // namespace Tidy
