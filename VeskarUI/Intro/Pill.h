#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QWidget>

// A status capsule on green or red: a white disc holding a check (green) or
// an exclamation mark (otherwise) in the capsule's colour, and the text in
// white semibold.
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
