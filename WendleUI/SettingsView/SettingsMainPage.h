#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/SettingsView/SettingsView.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace wendle {

class OtherComputerSection;
class PageRow;
class PlanningLabel;
class ShareServerField;

// The settings' main page: the studio row, the defaults of new share links,
// the writing voice row and where the boards are kept, with the footer links.
class SettingsMainPage : public QWidget {
    Q_OBJECT
public:
    // One switch of the share-link defaults and the field it writes.
    struct Switch {
        QString title, tip;
        bool StudioSettings::*field;
    };
    static const std::vector<Switch>& switches();

    SettingsMainPage(WendleModel& model, std::function<void(SettingsView::Page)> open, QWidget* parent = nullptr);
    PageRow* studioRow() const { return studioRow_; }
    PageRow* writingRow() const { return writingRow_; }
    QString studioTitle() const;
    QString voiceText() const;
    QLabel* writerWarning() const { return writerWarning_; }
    QString storageText() const;
    const std::vector<QCheckBox*>& switchBoxes() const { return boxes_; }
    void showStorage(std::optional<qint64> bytes);
    OtherComputerSection* otherComputer() const { return otherComputer_; }
    ShareServerField* shareServer() const { return shareServer_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    // The name, or "Your studio", cut to the room of its line.
    void showStudioName();
    // The studio tile, drawn again whenever the settings or the logo's picture come in.
    void showTile();
    // The warning before the writing row while the writer can't write.
    void showWriter();
    void tintWarning();
    // The footer links in the link colour of the appearance in force, framed
    // only while they have the keyboard's focus.
    void styleLinks();

    WendleModel& model_;
    PageRow* studioRow_;
    QLabel* tile_ = nullptr;
    PlanningLabel* studioName_;
    std::vector<QCheckBox*> boxes_;
    PageRow* writingRow_;
    QLabel* writerWarning_ = nullptr;
    PlanningLabel* voice_;
    PlanningLabel* storage_;
    OtherComputerSection* otherComputer_;
    ShareServerField* shareServer_;
    std::vector<QPushButton*> links_;
};

}  // namespace wendle
