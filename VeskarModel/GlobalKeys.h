#pragma once
#include <QObject>

// Which of the two global keys the program holds now: Ctrl+Alt+B (sort) and
// Ctrl+Alt+O (open both). The shell, which grabs them, says so after each grab
// (checks switched on or off, another keyboard map); every text that names a
// key reads it here and listens to `changed`. A key not held does not fire.
// Neither is held until the shell says so. Used on the GUI thread only.
class GlobalKeys final : public QObject {
    Q_OBJECT

public:
    enum class Key { sort, openBoth };

    explicit GlobalKeys(QObject* parent = nullptr);
    GlobalKeys(const GlobalKeys&) = delete;
    GlobalKeys& operator=(const GlobalKeys&) = delete;

    bool held(Key key) const;
    // Tells `changed` only when a key's hold changed.
    void setHeld(Key key, bool held);

signals:
    void changed();

private:
    void onThread() const;

    bool sort_ = false;
    bool openBoth_ = false;
};
