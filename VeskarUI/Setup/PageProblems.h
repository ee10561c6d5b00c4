#pragma once
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// What keeps a question page from going on: one amber note per problem, in
// order; nothing at all without problems.
class PageProblems : public QWidget {
    Q_OBJECT
public:
    explicit PageProblems(QWidget* parent = nullptr);
    void setProblems(const QStringList& problems);
    const QStringList& problems() const { return problems_; }

private:
    QVBoxLayout* column_;
    QStringList problems_;
};
