#pragma once
#include "VeskarUI/Kit/SetupFrame.h"
#include "VeskarModel/AppModel.h"

#include <QPointer>

class ButtonKeys;
class IntroPage;

// The first-run intro in the set-up window: the frame titled "Welcome to
// Veskar" and the page of the model's intro step. The page is made when its
// step shows and fed each change of the model while it shows. Return presses
// the page's forward button.
class IntroView : public SetupFrame {
    Q_OBJECT
public:
    enum class Page { welcome, access, drive, computerFolder, allSet, last };
    // The page for a step, the extra page shown and the number of extra pages.
    static Page pageFor(const std::optional<AppModel::IntroStep>& step, int64_t morePage, size_t lastPages);

    explicit IntroView(AppModel& model, QWidget* parent = nullptr);
    IntroPage* page() const { return page_; }
    Page shown() const { return shown_; }

private:
    void follow(AppModel::Field field);
    void build(Page page);
    // Gives the keyboard to the page's first field, else its default button.
    void focusPage();

    AppModel& model_;
    ButtonKeys* keys_;
    QPointer<IntroPage> page_;
    Page shown_ = Page::welcome;
    int64_t shownIndex_ = -1;
};
