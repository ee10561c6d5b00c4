#pragma once
#include "VeskarModel/AppModel.h"

#include <QAbstractButton>
#include <QWidget>

class LineLimitedLabel;
class QToolButton;

// The strip at the top of the detail column: back and forward through the
// drive history, the selected drive's name and what it is, and the buttons
// for backup checks, sorting downloads and settings.

// The one-line description of a drive under its name.
QString driveDescription(AppModel& model, const DriveRecord& drive);

// The backup-checks switch: a mini switch and "Backup checks".
class BackupChecksButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BackupChecksButton(AppModel& model, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Never narrower than its words: the drive's name gives way first.
    QSize minimumSizeHint() const override { return sizeHint(); }
    void apply();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppModel& model_;
};

class HeaderBar : public QWidget {
    Q_OBJECT
public:
    explicit HeaderBar(AppModel& model, QWidget* parent = nullptr);
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The buttons' symbols are drawn again in the appearance in force.
    void changeEvent(QEvent* event) override;

private:
    // The sort button's tip: its key only while the program holds it.
    QString sortTip() const;

    AppModel& model_;
    QWidget* history_;
    QToolButton *back_, *forward_, *sort_, *settings_;
    // One line each, cut with "…" (the whole text as the tip) when the window is narrow.
    LineLimitedLabel *title_, *subtitle_;
    BackupChecksButton* checks_ = nullptr;  // none beside the checks switch
};
