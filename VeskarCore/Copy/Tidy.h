#pragma once
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Tidying up after a downloads sort: the originals go to the Bin once their
// copies check out.
namespace Tidy {

// Moves the file at a file URL to the Bin. Nothing when it went; otherwise the
// sentence the system gave why not. May be called from any thread.
using Bin = std::function<std::optional<QString>(const QUrl& file)>;

// The process-wide way to the Bin. It starts as the desktop's trash (the XDG
// trash, through QFile::moveToTrash); tests replace it. Setting an empty
// function brings the trash back.
Bin realBin();
void setRealBin(Bin bin);

// The desktop's trash itself: QFile::moveToTrash of the URL's local file.
std::optional<QString> moveToTrash(const QUrl& file);

}  // namespace Tidy
