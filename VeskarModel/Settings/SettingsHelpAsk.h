#pragma once
#include <QObject>

// Whether the settings window is asked to show its help page (the Help menu's
// "Contact support…"): a window that opens while it is asked opens on that
// page, one open turns to it, and either takes the ask back. The model owns
// one (settingsHelp()) and announces each change as Field::showSettingsHelp.
// Used on the GUI thread only.
class SettingsHelpAsk final : public QObject {
    Q_OBJECT

public:
    explicit SettingsHelpAsk(QObject* parent = nullptr);
    SettingsHelpAsk(const SettingsHelpAsk&) = delete;
    SettingsHelpAsk& operator=(const SettingsHelpAsk&) = delete;

    bool asked() const;
    // Each assignment is told, equal or not.
    void setAsked(bool asked);

signals:
    void changed();

private:
    void onThread() const;

    bool asked_ = false;
};
