#pragma once
#include <QWidget>
#include <functional>
#include <vector>

class KitButton;
class QFrame;
class QLabel;

// A queued backup that waits until folders may be made on its backup drive:
// what is missing, what waits, and "Not now" and "Make it" / "Make them".
class BackupWaitingRow final : public QWidget {
    Q_OBJECT
public:
    BackupWaitingRow(std::function<void()> notNow, std::function<void()> make, QWidget* parent = nullptr);
    void showJob(const QString& driveName, const QString& label, const std::vector<QString>& folders);
    void setDivider(bool on);

    KitButton* makeButton() const { return make_; }
    KitButton* notNowButton() const { return notNow_; }
    QString headline() const;
    QString sentence() const;

private:
    QFrame* divider_;
    QLabel* headline_;
    QLabel* sentence_;
    KitButton* notNow_;
    KitButton* make_;
};
