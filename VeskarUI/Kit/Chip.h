#pragma once
#include <QLabel>

// A word or value on a capsule: blue on the pale fill when it changes from
// project to project, plain on a faint fill otherwise. Plain text always.
class Chip : public QLabel {
    Q_OBJECT
public:
    Chip(const QString& text, bool changes, bool small, QWidget* parent = nullptr);
    bool changes() const { return changes_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool changes_;
};
