#pragma once
#include <QWidget>
#include <functional>

class QPushButton;

namespace wendle {

// The head of a settings sub-page: "‹ Settings" back to the main page, the
// page's title and, when given, a line under it.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    PageHeader(const QString& title, const QString& subtitle, std::function<void()> back, QWidget* parent = nullptr);
    QPushButton* backButton() const { return back_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The chevron in the button's ink, again at each change of palette.
    void tintBack();

    QPushButton* back_ = nullptr;
};

}  // namespace wendle
