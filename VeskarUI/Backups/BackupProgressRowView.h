#pragma once
#include "VeskarCore/Copy/BackupProgress.h"

#include <QWidget>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QProgressBar;
class QToolButton;

// One backup drive's row of the backup progress window: the drive symbol, the
// title, the job and file count, a progress bar with the pause and stop
// buttons, and the bytes with the time left. It is updated in place, so the
// focus and a press on its buttons outlive every update.
class BackupProgressRowView final : public QWidget {
    Q_OBJECT
public:
    BackupProgressRowView(std::function<void()> pause, std::function<void()> stop, QWidget* parent = nullptr);
    void showRow(const BackupProgressRow& row, bool paused);
    // The divider above the row, inset past the symbol.
    void setDivider(bool on);

    QProgressBar* bar() const { return bar_; }
    QToolButton* pauseButton() const { return pause_; }
    QToolButton* stopButton() const { return stop_; }
    QString titleText() const;
    QString detailText() const { return detail_; }
    QString amountText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The pause (or resume) and stop symbols, in the palette's secondary ink.
    void drawSymbols();
    void elideDetail();
    // The title on its one line, its end cut with "…" (whole in its tip) when the drive's name is long.
    void elideTitle();

    QFrame* divider_;
    QLabel* title_;
    QLabel* detailLabel_;
    QString detail_;
    QString titleWhole_;
    QProgressBar* bar_;
    QToolButton* pause_;
    QToolButton* stop_;
    QLabel* amount_;
    std::optional<bool> pausedShown_;
};
