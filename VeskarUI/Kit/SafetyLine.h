#pragma once
#include <QWidget>

// A promise of a set-up page: a blue symbol in a 16 px column and a sentence
// that wraps beside it.
class SafetyLine : public QWidget {
    Q_OBJECT
public:
    SafetyLine(const QString& symbol, const QString& text, QWidget* parent = nullptr);
};
