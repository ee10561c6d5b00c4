#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QWidget>

// A status capsule: a white check (green) or exclamation mark (otherwise) and
// the text in white semibold, on green or red.
class Pill : public QWidget {
    Q_OBJECT
public:
    Pill(const QString& text, Status status, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    Status status_;
};
