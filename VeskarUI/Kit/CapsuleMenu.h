#pragma once
#include <QToolButton>
#include <QVariant>
#include <utility>
#include <vector>

// A pop-up menu drawn as a capsule showing the current choice and a chevron.
// Its items are checkable, the one equal to the selection checked; choosing
// another sets the selection and says so; choosing the checked one changes nothing.
class CapsuleMenu : public QToolButton {
    Q_OBJECT
public:
    using Options = std::vector<std::pair<QString, QVariant>>;
    CapsuleMenu(Options options, const QVariant& selection, QWidget* parent = nullptr);
    void setSelection(const QVariant& selection);
    const QVariant& selection() const { return selection_; }
    // The title of the first option equal to the selection, else empty.
    QString shownTitle() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void selectionChosen(const QVariant& value);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void markChecked();

    Options options_;
    QVariant selection_;
};
