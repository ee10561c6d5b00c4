#pragma once
#include "VeskarUI/Sorting/SortDownloadsView.h"

#include <QWidget>

class AppModel;

// The "Sort downloads" window: 660 × 520, kept above other windows, made on
// first use and reused. Each opening centres it (when it was closed), raises
// and activates it on the current workspace. Every close, by the user or the
// model, reaches the model's sortWindowClosed once.
class SortWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 520;

    SortWindow(AppModel& model, SortDownloadsView::Options options, QWidget* parent = nullptr);
    SortDownloadsView* view() const { return view_; }

    // Fills the model's showSort and closeSort hooks with this window, made when first shown.
    static void install(AppModel& model, SortDownloadsView::Options options = {});
    // The window of the model, when it was made.
    static SortWindow* existing(AppModel& model);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppModel& model_;
    SortDownloadsView* view_;
    bool closingForModel_ = false;
    friend struct SortWindowHooks;
};
