#pragma once
#include "WendleModel/Pasteboard.h"

#include <QObject>

class QClipboard;

namespace wendle {

// The pasteboard over the application's QClipboard. Qt keeps no change count,
// so this one counts: each write of ours, and each change the clipboard
// announces that does not carry the clip we wrote last.
class SystemPasteboard final : public QObject, public Pasteboard {
    Q_OBJECT

public:
    explicit SystemPasteboard(QClipboard* clipboard, QObject* parent = nullptr);

    qint64 changeCount() const override { return count_; }
    void write(const Contents& contents) override;
    std::optional<QByteArray> clip() const override;
    std::optional<QByteArray> plainText() const override;
    QList<QUrl> fileUrls() const override;
    std::optional<QByteArray> image() const override;

private:
    void changed();

    QClipboard* clipboard_;
    qint64 count_ = 0;
    QByteArray written_;
};

}  // namespace wendle
