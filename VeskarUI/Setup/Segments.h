#pragma once
#include <QStringList>
#include <QWidget>
#include <vector>

class QToolButton;

// A segmented control: one checkable button per title, exactly one of them
// on. The page sets the current segment from the model; a click on another
// says so and leaves the drawing to the model's answer.
class Segments : public QWidget {
    Q_OBJECT
public:
    Segments(const QStringList& titles, QWidget* parent = nullptr);
    void setCurrent(int index);
    int current() const;
    QToolButton* segment(int index) const { return buttons_.at(static_cast<size_t>(index)); }

signals:
    void chosen(int index);

private:
    std::vector<QToolButton*> buttons_;
};
