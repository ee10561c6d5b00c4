/*
 * Reads and writes the system clipboard through Qt and keeps the count that tells of its changes.
 * write() remembers the clip it put there, and changed(), run on each clipboard signal, compares
 * with it to tell the echo of our write from a new copy. The reading methods ask the clipboard
 * afresh at each call.
 */
#include "WendleModel/SystemPasteboard.h"

#include "WendleModel/ClipboardText.h"
#include "WendleModel/OfferedPicture.h"

#include <QClipboard>
#include <QMimeData>

namespace wendle {

SystemPasteboard::SystemPasteboard(QClipboard* clipboard, QObject* parent) : QObject(parent), clipboard_(clipboard) {
    connect(clipboard_, &QClipboard::dataChanged, this, &SystemPasteboard::changed);
}

void SystemPasteboard::changed() {
    // Our own write announced back is no change of its own.
    if (!written_.isEmpty() && clip() == written_) return;
    // Forgetting our clip makes the same bytes count as a change if they come back later. From 0,
    // our write gives 1, its echo leaves 1, and a copy made elsewhere gives 2.
    written_.clear();
    ++count_;
}

void SystemPasteboard::write(const Contents& contents) {
    // Not deleted here: setMimeData takes ownership.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kClipType), contents.clip);
    if (contents.text) data->setText(*contents.text);
    if (contents.jpeg) data->setData(QStringLiteral("image/jpeg"), *contents.jpeg);
    // Set before setMimeData, which may announce the change during the call; changed() must
    // already know the clip.
    written_ = contents.clip;
    ++count_;
    clipboard_->setMimeData(data);
}

std::optional<QByteArray> SystemPasteboard::clip() const {
    const QMimeData* data = clipboard_->mimeData();
    const QString type = QString::fromLatin1(kClipType);
    if (!data || !data->hasFormat(type)) return std::nullopt;
    return data->data(type);
}

std::optional<QByteArray> SystemPasteboard::plainText() const {
    const QMimeData* data = clipboard_->mimeData();
    if (!data) return std::nullopt;
    return ClipboardText::bytesOf(*data);
}

QList<QUrl> SystemPasteboard::fileUrls() const {
    QList<QUrl> out;
    const QMimeData* data = clipboard_->mimeData();
    if (!data || !data->hasUrls()) return out;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) out << url;
    return out;
}

std::optional<QByteArray> SystemPasteboard::image() const {
    const QMimeData* data = clipboard_->mimeData();
    if (!data) return std::nullopt;
    return offeredPicture(*data);
}

}  // namespace wendle
