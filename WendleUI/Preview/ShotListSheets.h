#pragma once
#include "WendleUI/Preview/ShotListPages.h"
#include "WendleUI/Preview/ShotListPrint.h"

#include <QScrollArea>
#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

class WendleModel;

// The shot list's pages one under the other, as the client preview shows
// them: the pages the PDF holds, drawn as the studio's client gets them, at
// most their own size and narrower in a narrow window. The frames come in
// once they are read.
class ShotListSheets final : public QScrollArea {
    Q_OBJECT
public:
    explicit ShotListSheets(WendleModel& model, QWidget* parent = nullptr);
    void showBoard(const QUuid& board);
    int pageCount() const { return int(pages_.size()); }
    // The print the pages were last drawn from; none while it is read.
    const std::optional<ShotListPrint>& print() const { return print_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Pages;
    WendleModel& model_;
    std::optional<ShotListPrint> print_;
    std::vector<ShotListPages::Page> pages_;
    Pages* body_;
    int asked_ = 0;
};

}  // namespace wendle
