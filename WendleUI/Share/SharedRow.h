#pragma once
#include <QAbstractButton>
#include <QUuid>

#include <array>

namespace wendle {

class PlanningLabel;

// One board of the "Shared with clients" screen: its title and client, whether
// its page is online, how often the link was opened and the newest reply. The
// service's words show as plain text only. Checkable: the picked row.
class SharedRow final : public QAbstractButton {
    Q_OBJECT
public:
    struct Facts {
        QUuid board;
        QString title, client, state, opened, reply;  // reply: empty when none
    };
    explicit SharedRow(QWidget* parent = nullptr);
    void showFacts(const Facts& facts);
    const QUuid& board() const { return board_; }
    // The words shown, in order, as given, the empty ones left out.
    QStringList texts() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QUuid board_;
    std::array<QString, 5> shown_;  // as given, without the breaks the labels hold
    PlanningLabel* title_;
    PlanningLabel* client_;
    PlanningLabel* state_;
    PlanningLabel* opened_;
    PlanningLabel* reply_;
    bool over_ = false;
};

}  // namespace wendle
