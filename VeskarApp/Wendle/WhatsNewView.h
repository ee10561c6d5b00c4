#pragma once
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class SetupButton;

// The what's-new window's content, 500 × 620: the planning area introduced
// with the sample board, three rows, where to find it, and "Later" (Escape
// presses it) beside "Open boards" (the default: Return presses it).
class WhatsNewView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{500, 620};
    static inline const QString windowTitle = QStringLiteral("What's new in Veskar");
    static inline const QString laterTitle = QStringLiteral("Later");
    static inline const QString openBoardsTitle = QStringLiteral("Open boards");

    WhatsNewView(std::function<void()> later, std::function<void()> openBoards, QWidget* parent = nullptr);
    // "NEW IN VESKAR " and the program's version; without one, "NEW IN VESKAR".
    static QString eyebrow(const QString& version);
    SetupButton* later() const { return later_; }
    SetupButton* openBoards() const { return openBoards_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SetupButton* later_;
    SetupButton* openBoards_;
};
