#pragma once
#include <QString>
#include <QUuid>
#include <QWidget>
#include <map>

class BackupProgressRowView;
class BackupRunner;
class BackupWaitingRow;
class QLabel;
class QVBoxLayout;

// The content of the backup progress window, 440 px wide: a row for each
// backup drive being backed up, then a row for each queued job that waits for
// folders, or a single line when there is neither. It keeps nothing of its
// own: it shows the runner and calls it. Rows are kept per drive (and per
// waiting job) and updated in place as the runner changes.
class BackupProgressView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 440;

    explicit BackupProgressView(BackupRunner& runner, QWidget* parent = nullptr);

    // The rows shown now, in order.
    std::vector<BackupProgressRowView*> progressRows() const;
    std::vector<BackupWaitingRow*> waitingRows() const;
    QLabel* emptyLine() const { return empty_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    BackupRunner& runner_;
    QVBoxLayout* list_;
    QLabel* empty_;
    std::map<QString, BackupProgressRowView*> rows_;  // by backup drive
    std::map<QUuid, BackupWaitingRow*> waiting_;      // by job
    std::vector<QWidget*> order_;                     // as laid out
};
