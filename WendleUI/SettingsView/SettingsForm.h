#pragma once
#include <QString>
#include <QWidget>
#include <vector>

class QVBoxLayout;

namespace wendle {

// The grouped form the settings pages are made of: sections with an optional
// header, their rows in one panel with hairlines between them, and an
// optional note under it.
namespace SettingsForm {

// The page's column, 20 points from the edges.
QVBoxLayout* column(QWidget* page);
// A section; the rows are placed in it.
QWidget* section(const QString& header, const std::vector<QWidget*>& rows, const QString& note, QWidget* parent);
// The note under a section: 11 points, soft ink, wrapping.
QWidget* note(const QString& text, QWidget* parent);

}  // namespace SettingsForm

// The panel behind a section's rows.
class FormPanel : public QWidget {
    Q_OBJECT
public:
    explicit FormPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace wendle
