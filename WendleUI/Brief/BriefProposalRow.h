#pragma once
#include "WendleModel/Briefs/BriefTarget.h"

#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QTextEdit;

namespace wendle {

// One box the brief gave something for, as the review list shows it: a tick,
// the box's name with the note that needs a second look and the note that the
// box holds text already, and the proposal, which the user may change. Its
// edge is blue while it is ticked.
class BriefProposalRow final : public QWidget {
    Q_OBJECT
public:
    struct Shown {
        QString proposal;
        bool chosen = false;
        std::optional<QString> check;  // the note that needs a second look
        bool filled = false;           // the box holds text already
    };

    BriefProposalRow(BriefTarget target, QWidget* parent = nullptr);
    const BriefTarget& target() const { return target_; }
    // Shown as the job has it; the proposal only when it differs from what the editor holds.
    void showJob(const Shown& shown);

    QCheckBox* tick() const { return tick_; }
    QLabel* check() const { return check_; }
    QLabel* replaceNote() const { return replace_; }
    QTextEdit* editor() const { return editor_; }

signals:
    void ticked(const BriefTarget& target, bool chosen);
    void edited(const BriefTarget& target, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitEditor();
    void tintNotes();

    BriefTarget target_;
    Shown shown_;
    QCheckBox* tick_;
    QWidget* checkRow_;
    QLabel* checkMark_;
    QLabel* check_;
    QLabel* replace_;
    QTextEdit* editor_;
};

}  // namespace wendle
