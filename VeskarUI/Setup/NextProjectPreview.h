#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarUI/Setup/PreviewLines.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;
class FooterName;
class SetupFlowRow;
class PreviewLineRow;

// The panel beside the question pages: the next project as the drive will
// hold it with the layout as it stands, for a sample card whose contents the
// user picks. It changes nothing in the model; its three boxes change only
// the sample card, which its owner keeps.
class NextProjectPreview : public QWidget {
    Q_OBJECT
public:
    NextProjectPreview(AppModel& model, PreviewCard& card, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f);

    const std::vector<PreviewLineRow*>& lineRows() const { return rows_; }
    QCheckBox* videoBox() const { return video_; }
    QCheckBox* photoBox() const { return photo_; }
    QCheckBox* audioBox() const { return audio_; }
    // The footer's path as read: the names joined by " › ", or "–".
    QString footerText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void cardChanged();

    AppModel& model_;
    PreviewCard& card_;
    QLabel* heading_;
    QVBoxLayout* lines_;
    std::vector<PreviewLineRow*> rows_;
    QCheckBox *video_, *photo_, *audio_;
    QWidget* footer_;
    SetupFlowRow* path_;
    std::vector<FooterName*> names_;  // the plain names of the path shown
    QString footerText_;
};
