#pragma once
#include <QAbstractButton>

namespace wendle {

// The board screen's toolbar button: a flat symbol and title that lights up
// under the pointer, or the raised, outlined variant for the prominent
// actions. A checkable one draws its checked state like the lit one.
class BarButton final : public QAbstractButton {
    Q_OBJECT
public:
    BarButton(const QString& title, const QString& icon, const QString& help, bool outlined, QWidget* parent = nullptr);
    const QString& symbol() const { return icon_; }
    bool outlined() const { return outlined_; }
    // Whether the title shows (the toolbar drops titles when it runs out of room).
    void setTitleShown(bool shown);
    bool titleShown() const { return titleShown_; }
    QSize sizeHint() const override { return sizeFor(titleShown_); }
    // The size with or without the title.
    QSize sizeFor(bool titled) const;
    QSize minimumSizeHint() const override;
    // A button that may be narrower than its title, which is then cut short
    // with "…" (the breadcrumb's board names); others keep their size.
    void setShrinks(bool shrinks);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString shownTitle() const { return titleShown_ ? title_ : QString(); }

    QString title_;
    QString icon_;
    bool outlined_;
    bool titleShown_ = true;
    bool shrinks_ = false;
    bool over_ = false;
    // The focus came from Tab: only then is the button ringed.
    bool byKeyboard_ = false;
};

}  // namespace wendle
