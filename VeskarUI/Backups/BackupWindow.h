#pragma once
#include <QWidget>

class AppModel;
class BackupProgressView;
class BackupRunner;

// The "Backing up" window around the backup progress view. Made on first use
// and reused; the runner shows and closes it through the model's hooks, and a
// close by the user tells the runner.
class BackupWindow final : public QWidget {
    Q_OBJECT
public:
    explicit BackupWindow(BackupRunner& runner, QWidget* parent = nullptr);
    BackupProgressView* view() const { return view_; }

    // Fills the model's two hooks with this window, made when first shown.
    static void install(AppModel& model);
    // The window of the model's runner, when it was made.
    static BackupWindow* existing(AppModel& model);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    BackupRunner& runner_;
    BackupProgressView* view_;
    bool closingForRunner_ = false;
    friend struct BackupWindowHooks;
};
