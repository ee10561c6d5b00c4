#pragma once
#include <QAbstractButton>

// A word offered for clients, drawn as a capsule: blue on the pale fill with
// a blue edge while it is the current word, plain otherwise. The page sets
// `on` from the model; a click only runs the page's action.
class WordChip : public QAbstractButton {
    Q_OBJECT
public:
    // How high every chip is.
    static constexpr int height = 26;

    WordChip(const QString& text, QWidget* parent = nullptr);
    void setOn(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void nextCheckState() override {}
};
