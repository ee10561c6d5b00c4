#pragma once
#include <QAbstractButton>

class AppModel;

// The header's "Veskar checks" switch: a click switches checks off or on. It
// cannot switch them off while a copy or a backup runs: it is disabled then,
// and its tip says why.
class ChecksSwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChecksSwitchButton(AppModel& model, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Never narrower than its words.
    QSize minimumSizeHint() const override { return sizeHint(); }
    void apply();

    static inline const QString offTip =
        QStringLiteral("Veskar checks are off. Click to check cards and drives and copy them again.");
    static inline const QString copyingTip =
        QStringLiteral("Veskar is copying. Veskar checks can be switched off once it's finished.");
    static inline const QString onTip = QStringLiteral(
        "Veskar checks are on: Veskar checks cards and drives as they're plugged in. Click to switch Veskar off.");

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppModel& model_;
};
