#pragma once
#include "WendleCore/Layout/CropEditing.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>
#include <QImage>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QPushButton;

namespace wendle {

class CropArea;

// "Crop and turn" (a board picture) or "Crop this shot" (a shot's frame): the
// picture turned by quarter turns and mirrored, with a crop box that may be
// held to an aspect. Nothing reaches the board until Done (or "Use This
// Frame"), which stores the edits as numbers on the picture; Cancel and Escape
// store nothing. Either way the request is cleared, which closes the sheet.
class CropSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 676;

    CropSheet(WendleModel& model, CropJob job, QWidget* parent = nullptr);
    // Shown while the model holds a crop request, one sheet per request.
    static void registerWith(SheetPresenter& presenter);

    const CropEditing& editing() const { return editing_; }
    CropArea* area() const { return area_; }
    QAbstractButton* turnLeftButton() const { return turnLeft_; }
    QAbstractButton* turnRightButton() const { return turnRight_; }
    QAbstractButton* flipButton() const { return flip_; }
    // The aspect choice at the index.
    QAbstractButton* choiceButton(std::size_t index) const;
    QPushButton* resetButton() const { return reset_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* doneButton() const { return done_; }
    // The picture has been read (or found unreadable).
    bool isLoaded() const { return loaded_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLayout* makeControls();
    QWidget* makeChoices();
    void load();
    // Whether the edits can be changed and stored: not while the picture is read.
    void setEditable(bool on);
    void showPreview();
    void showChoice();
    void confirm();
    void cancel();

    WendleModel& model_;
    const CropJob job_;
    const std::optional<MediaItem> item_;
    CropEditing editing_;
    QImage base_;
    bool loaded_ = false;
    CropArea* area_ = nullptr;
    QAbstractButton* turnLeft_ = nullptr;
    QAbstractButton* turnRight_ = nullptr;
    QAbstractButton* flip_ = nullptr;
    QButtonGroup* choices_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* done_ = nullptr;
};

}  // namespace wendle
