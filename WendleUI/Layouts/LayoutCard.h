#pragma once
#include "WendleUI/Layouts/LayoutDiagram.h"

#include <QAbstractButton>

namespace wendle {

// A layout on the layouts screen: its diagram as wide as the card, its title
// and a wrapping subtitle, on a square panel with a hairline edge. The whole
// card is the click target; its height follows its width.
class LayoutCard : public QAbstractButton {
    Q_OBJECT
public:
    LayoutCard(const QString& title, const QString& subtitle, LayoutDiagram::Plans plans, QWidget* parent = nullptr);
    const QString& subtitle() const { return subtitle_; }
    const LayoutDiagram::Plans& plans() const { return plans_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    // Return and Enter start from the layout as a click does (Space too, as on every button).
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString subtitle_;
    LayoutDiagram::Plans plans_;
};

}  // namespace wendle
