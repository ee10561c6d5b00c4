#pragma once
#include <QObject>
#include <QString>
#include <optional>

class KeptSettingsHost;

// What the sort and the Downloads watch run by: whether the new-downloads
// prompt pops up (kept with the settings, Field::settings; a change is kept
// at once and written off the GUI thread), how long the prompt shows before
// it goes by itself, and the home folder whose Downloads, Documents and
// Desktop the test scope sorts and watches (start-up's sortHome; none: no
// folders). The model owns one (sortSettings()); it reaches the kept settings
// only through KeptSettingsHost. Used on the GUI thread only.
class SortSettings final : public QObject {
    Q_OBJECT

public:
    explicit SortSettings(KeptSettingsHost& host, QObject* parent = nullptr);
    SortSettings(const SortSettings&) = delete;
    SortSettings& operator=(const SortSettings&) = delete;

    bool popsUp() const;
    void setPopsUp(bool on);
    double promptSeconds() const;
    void setPromptSeconds(double seconds);
    const std::optional<QString>& home() const;
    void setHome(std::optional<QString> home);

private:
    void onThread() const;

    KeptSettingsHost& host_;
    double promptSeconds_ = 5;
    std::optional<QString> home_;
};
