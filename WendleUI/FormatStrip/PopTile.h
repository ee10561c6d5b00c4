#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class QFrame;

namespace wendle {

class ToolButton;

// A tool tile that opens a small popup beside itself and closes it again: a
// click toggles it, and the tile shows lit while the popup is up. The popup's
// content is made afresh at each opening and given the way to close it.
class PopTile final : public QWidget {
    Q_OBJECT
public:
    using Content = std::function<QWidget*(std::function<void()> close, QWidget* parent)>;
    PopTile(const QString& symbol, const QString& name, Content content, QWidget* parent = nullptr);

    bool isOpen() const;
    void setOpen(bool open);
    // Lit also while closed (a highlight in the typed words).
    void setLit(bool lit);
    ToolButton* tile() const { return tile_; }
    QFrame* popup() const { return popup_; }

protected:
    // A tile going from the screen (its strip let go of what it worked on)
    // takes its popup with it: no swatch is left up for what is picked next.
    void hideEvent(QHideEvent* event) override;

private:
    void follow();

    ToolButton* tile_;
    Content content_;
    QPointer<QFrame> popup_;
    bool lit_ = false;
};

}  // namespace wendle
