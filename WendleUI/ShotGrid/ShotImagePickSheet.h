#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleModel/Shots/ShotImagePick.h"
#include "WendleUI/ShotGrid/ShotImageMenu.h"

#include <QDialog>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;
class QVBoxLayout;

namespace wendle {

struct Board;
class SheetPresenter;
class WendleModel;

// The sheet that chooses one of the board's pictures for a shot's frame: the
// pictures of the sections, then those of the cards, in a grid of 16:9 cells
// whose thumbnails are made on the picture pool. A cell whose picture cannot
// be shown stays choosable (the model then says the picture couldn't be read).
// Return uses the chosen picture, Escape cancels, and the link closes the
// sheet before asking for a photo file instead.
class ShotImagePickSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 760;
    static constexpr int kPadding = 22;

    ShotImagePickSheet(WendleModel& model, ShotImagePick pick, QWidget* parent);
    ~ShotImagePickSheet() override;
    static void registerWith(SheetPresenter& presenter);

    // "Choose an image for shot 07", or "Choose an image" without the shot.
    static QString title(const Board* board, const ShotImagePick& pick);
    // The scene's title (or "Scene") and the shot's summary, the empty left
    // out, joined by " · "; empty without the shot.
    static QString subtitle(const Board* board, const ShotImagePick& pick);

    QListView* pictures() const { return list_; }
    QPushButton* useButton() const { return use_; }
    QPushButton* uploadButton() const { return upload_; }
    const std::vector<MediaItem>& listed() const { return listed_; }
    // How the upload asks for its file; a file dialog for images unless set.
    void setAskForPhoto(ShotImageMenu::AskForPhoto ask) { ask_ = std::move(ask); }

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A click on the chosen picture lets it go.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void useChosen();
    // The upload link in the palette's accent.
    void tintLink();
    void uploadInstead();
    // The grid of the pictures listed, its cells filled and their thumbnails asked for.
    void buildList();
    void fillCells();
    void loadThumbnails();
    // The pictures as the board has them now, the choice kept on its picture.
    void followPictures();
    // The title and subtitle from the board as it is now.
    void showTitles();

    WendleModel& model_;
    ShotImagePick pick_;
    std::vector<MediaItem> listed_;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QListView* list_ = nullptr;
    QStandardItemModel* cells_ = nullptr;
    QLabel* none_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    // How often the cells were filled: a thumbnail read for an earlier filling is not shown.
    int filled_ = 0;
    QMetaObject::Connection editedShown_;
    QPushButton* use_ = nullptr;
    QPushButton* upload_ = nullptr;
    ShotImageMenu::AskForPhoto ask_;
};

}  // namespace wendle
