#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleUI/ShotGrid/ShotImageMenu.h"
#include "WendleUI/ShotList/ShotListContext.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

class QAbstractButton;
class QLabel;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace wendle {

class Covers;
class Pasteboard;
class SceneBlock;
class ShotDropZones;
class ShotProgressStrip;
class WendleModel;

// The Shots tab of one board: its header (title, counts, Table/Storyboard,
// add and copy buttons), then every scene as its header and a table or a
// storyboard, or the empty state; the progress strip below the scrolled
// list. It follows the model and changes the board only through the model's
// shot-list operations. Made anew each time the tab comes on screen: the copy
// button, the drop marker and the question start afresh.
class ShotListView final : public QWidget {
    Q_OBJECT
public:
    // The one setting for every board: true shows storyboards.
    static constexpr const char* kViewKey = "shotListView";

    ShotListView(WendleModel& model, const QUuid& board, std::shared_ptr<Pasteboard> pasteboard,
                 ShotImageMenu::AskForPhoto askForPhoto, QWidget* parent = nullptr);
    ~ShotListView() override;

    const QUuid& board() const { return board_; }
    bool storyboard() const { return storyboard_; }
    void setStoryboard(bool on);
    ShotDropZones& drops() const { return *drops_; }

    QLabel* title() const { return title_; }
    QLabel* counts() const { return counts_; }
    QAbstractButton* tableButton() const;
    QAbstractButton* storyboardButton() const;
    QPushButton* addShotButton() const { return addShot_; }
    QPushButton* addSceneButton() const { return addScene_; }
    QPushButton* copyButton() const { return copy_; }
    QWidget* emptyState() const { return empty_; }
    QPushButton* footButton() const { return foot_; }
    ShotProgressStrip* strip() const { return strip_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The scenes in the order shown.
    std::vector<SceneBlock*> scenes() const;
    // The remove-scene question while it is open.
    QMessageBox* removeQuestion() const;
    // Asks for or makes the removal of a scene, as its header's menu does.
    void removeScene(const QUuid& scene);
    // Ends typing in the window, then picks the shot (Delete takes it off).
    void pick(const QUuid& shot);
    // The shot one place earlier (-1) or later (+1), its handle keeping the keyboard.
    void step(const QUuid& shot, int by);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildEmptyState();
    void follow();
    void followScenes(const Board& board);
    // Makes the rows and tiles near what the scroll area shows, now and once more when the layout has settled.
    void makeNear();
    void makeNearNow();
    void copy();
    // The phones' ticks, once, when the share service may be asked and the link is on and sent.
    void askPhoneTicks();

    WendleModel& model_;
    QUuid board_;
    std::shared_ptr<Pasteboard> pasteboard_;
    ShotDropZones* drops_;
    Covers* covers_;
    std::unique_ptr<ShotListContext> context_;
    bool storyboard_ = false;
    bool copied_ = false;
    bool askedTicks_ = false;
    bool makeNearQueued_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* counts_ = nullptr;
    QWidget* modeSwitch_ = nullptr;
    QPushButton* addShot_ = nullptr;
    QPushButton* addScene_ = nullptr;
    QPushButton* copy_ = nullptr;
    QWidget* empty_ = nullptr;
    QVBoxLayout* scenesLayout_ = nullptr;
    QPushButton* foot_ = nullptr;
    ShotProgressStrip* strip_ = nullptr;
    std::map<QUuid, SceneBlock*> blocks_;
    std::vector<QUuid> order_;
    QPointer<QMessageBox> question_;
    QFutureWatcher<void>* ticks_ = nullptr;
};

}  // namespace wendle
