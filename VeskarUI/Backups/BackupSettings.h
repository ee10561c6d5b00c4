#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/BackupTo.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class AppModel;
class BackupFolderSheet;
class KitSwitch;
class QCheckBox;
class QComboBox;
class QGridLayout;

// The backups page of the settings: the two switches that hold for every
// backup (back up after each card copy, keep the computer awake while backing
// up), one row per backup drive (whether backups go to it, and where on it),
// and the sheet that chooses a folder on a plugged-in backup drive. Every value
// is the model's kept backup choice and every change goes through the model's
// actions, which announce it, so every view showing these settings reads them again.
class BackupSettings : public QWidget {
    Q_OBJECT
public:
    // The where picker of a drive: its entries (text, value) and its value now.
    static std::vector<std::pair<QString, QString>> whereEntries(const AppModel& model, const DriveRecord& drive);
    static QString whereValue(const std::optional<BackupTo::Place>& place);

    // The folder sheet opens over `sheetHost` (none: this page), which may
    // outlive the page: the settings view makes its page again as the model changes.
    explicit BackupSettings(AppModel& model, QWidget* parent = nullptr, QWidget* sheetHost = nullptr);
    KitSwitch* afterCardSwitch() const { return afterCard_; }
    KitSwitch* awakeSwitch() const { return awake_; }
    // A drive's row controls (none for a drive never read, or not listed).
    QCheckBox* onBox(const QString& drive) const;
    QComboBox* wherePicker(const QString& drive) const;
    BackupFolderSheet* folderSheet() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        QString drive;
        // The drive's name within a sentence, and as the row's label opens with it.
        QString name;
        QString label;
        bool read = false;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows() const;
    void refresh();
    void buildGrid(const std::vector<Row>& rows);
    void picked(const QString& drive, const QString& value);
    void chooseFolder(const QString& drive);

    AppModel& model_;
    KitSwitch* afterCard_;
    KitSwitch* awake_;
    QWidget* gridHost_;
    QGridLayout* grid_ = nullptr;
    std::optional<std::vector<Row>> shownRows_;
    QPointer<QWidget> sheetHost_;
    QPointer<BackupFolderSheet> sheet_;
};
