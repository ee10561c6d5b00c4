#pragma once
#include "VeskarUI/MenuBar/StatusItem.h"

#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

// A tray item that keeps what it was given: every icon (as its 22-pixel
// picture), the texts, the visibility. Its record outlives it.
struct StatusRecord {
    std::vector<QImage> icons;
    QString toolTip, spokenLabel;
    bool visible = false;
    int visibilityChanges = 0;
};

class RecordingStatusItem : public StatusItem {
public:
    explicit RecordingStatusItem(std::shared_ptr<StatusRecord> record = std::make_shared<StatusRecord>())
        : record_(std::move(record)) {}
    void setIcon(const QIcon& icon) override { record_->icons.push_back(icon.pixmap(22, 22).toImage()); }
    void setTexts(const QString& toolTip, const QString& spokenLabel) override {
        record_->toolTip = toolTip;
        record_->spokenLabel = spokenLabel;
    }
    void setVisible(bool visible) override {
        record_->visible = visible;
        ++record_->visibilityChanges;
    }
    bool isVisible() const override { return record_->visible; }
    const std::shared_ptr<StatusRecord>& record() const { return record_; }

private:
    std::shared_ptr<StatusRecord> record_;
};
