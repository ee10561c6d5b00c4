#pragma once
#include <QLabel>

// One folder name of the preview's footer path, on one line: drawn whole
// when it fits, else cut at the right with "…", the whole path its tip
// while it is cut. Its text stays the whole name (what a screen reader reads).
class FooterName : public QLabel {
    Q_OBJECT
public:
    FooterName(const QString& name, const QFont& font, QWidget* parent = nullptr);
    // The tip while the name is cut: the path it belongs to.
    void setPath(const QString& path);
    // The name as drawn at the present width.
    QString shown() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followTip();

    QString path_;
};
