#pragma once
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarUI/Setup/RoundBox.h"

#include <QWidget>
#include <vector>

class QLabel;
class SmallButton;

// The layout Veskar learned from a drive's folder names: what it found and
// how many projects follow it, "Use this", and the layout as chips, on a
// faint blue card.
class FoundLayoutBox : public RoundBox {
    Q_OBJECT
public:
    FoundLayoutBox(const QString& lead, const QString& count, const std::vector<FolderTemplate::Chip>& chips,
                   QWidget* parent = nullptr);
    SmallButton* useButton() const { return use_; }
    QString text() const;

signals:
    void useThis();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSays();

    QString lead_, count_;
    QString text_;
    QLabel* says_;
    SmallButton* use_;
};
