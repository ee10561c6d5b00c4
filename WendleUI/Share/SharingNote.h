#pragma once
#include "WendleSync/ShareServer.h"

#include <QWidget>
#include <functional>

class QPushButton;

namespace wendle {

class PlanningLabel;

// The note about the share service in use: where links go, or, while
// sharing is off, that an address is wanted, with a link to the settings.
class SharingNote final : public QWidget {
    Q_OBJECT
public:
    explicit SharingNote(std::function<void()> openSettings, QWidget* parent = nullptr);
    void showServer(const ShareServer& server);
    // The note's words, as said (the drawn text may also break inside a host name).
    QString text() const;
    QPushButton* settingsLink() const { return settings_; }

private:
    PlanningLabel* words_;
    QString text_;
    QPushButton* settings_;
};

}  // namespace wendle
