#pragma once
#include <QWidget>

class QVBoxLayout;

// The box an editable folder list stands in: 6 px inside a rounded rectangle
// in the control background, with a faint edge.
class FolderListBox : public QWidget {
    Q_OBJECT
public:
    explicit FolderListBox(QWidget* parent = nullptr);
    QVBoxLayout* rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* rows_;
};
