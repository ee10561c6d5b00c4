#pragma once
#include "VeskarModel/AppModel.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class FolderSetupView;

// The set-up window's content, chosen from the model, the first that holds:
// the first-run intro, the folder set-up, the page for a folder on this
// computer, else "Nothing to set up.". The view takes the fixed size of what
// it shows (584 × 680, the folder set-up 980 × 740), and the window follows.
class SetupWindowView : public QWidget {
    Q_OBJECT
public:
    enum class Content { intro, folderSetup, computerFolder, nothing };
    static constexpr QSize smallSize{584, 680};

    explicit SetupWindowView(AppModel& model, QWidget* parent = nullptr);
    static Content contentFor(const AppModel& model);
    Content content() const { return *shown_; }
    QWidget* shownWidget() const { return shownWidget_; }
    FolderSetupView* folderSetupView() const;

private:
    void follow();

    AppModel& model_;
    std::optional<Content> shown_;
    QPointer<QWidget> shownWidget_;
};
