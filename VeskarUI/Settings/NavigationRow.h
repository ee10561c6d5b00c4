#pragma once
#include <QAbstractButton>
#include <optional>

class QLabel;

// A settings row that leads to another page: an optional symbol, the title
// over an optional subtitle, an optional trailing text and a chevron. The
// whole row takes the click; Tab reaches it and Return or Space opens it. A
// title too long for the row's width (a drive's name) ends in "…" and is given
// whole in its tip, so the chevron stays at the row's end.
class NavigationRow : public QAbstractButton {
    Q_OBJECT
public:
    NavigationRow(const std::optional<QString>& symbol, const QString& title, const std::optional<QString>& subtitle,
                  QWidget* parent = nullptr);
    QString title() const;
    QString subtitle() const;
    QString symbol() const { return symbol_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Room around the contents for the hover and focus highlight.
    static constexpr int inset = 4;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString symbol_;
    QLabel* title_;
    QLabel* subtitle_ = nullptr;
};
