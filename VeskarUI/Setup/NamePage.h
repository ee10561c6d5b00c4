#pragma once
#include "VeskarUI/Setup/SetupPage.h"

#include <QString>
#include <functional>

class PageProblems;
class Segments;
class SetupNote;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class Question;
class QVBoxLayout;

// The third question: what each project folder is called. The name as it
// would read today, the note that it matches the picked folder's projects,
// and the choices: the date and how it is written, the project name, which
// comes first and what stands between them. Each control sends one edited
// copy of the model's draft; the page keeps nothing of its own.
class NamePage : public SetupPage {
    Q_OBJECT
public:
    NamePage(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f) override;

    QCheckBox* dateBox() const { return date_; }
    QComboBox* styleMenu() const { return style_; }
    QCheckBox* nameBox() const { return name_; }
    Segments* order() const { return order_; }
    Segments* between() const { return between_; }
    QWidget* preview() const { return preview_; }

private:
    void change(const std::function<void(FolderTemplate&)>& edit);
    QWidget* choices(QWidget* parent);
    void presentPreview(const AppModel::FolderSetup& f);

    AppModel& model_;
    QVBoxLayout* column_;
    QWidget* preview_;
    QHBoxLayout* previewRow_;
    QWidget* previewName_ = nullptr;
    QString previewKey_;
    SetupNote* matched_ = nullptr;
    QCheckBox *date_, *name_;
    QComboBox* style_;
    Segments *order_, *between_;
    QLabel *orderLabel_, *betweenLabel_;
    SetupNote* withoutDate_;
    PageProblems* problems_;
};
