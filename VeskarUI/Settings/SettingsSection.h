#pragma once
#include <QWidget>

class Panel;
class QLabel;
class QVBoxLayout;

// One group of a settings page: an optional header, its rows on a panel in the
// tile fill, and an optional footer below the panel.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(const QString& header = {}, QWidget* parent = nullptr);
    QVBoxLayout* header() const { return header_; }
    QVBoxLayout* rows() const;
    QVBoxLayout* footer() const { return footer_; }
    // Appends a row (a widget) or a note to the footer.
    void add(QWidget* row);
    void addFooterNote(const QString& text);

private:
    QVBoxLayout* header_;
    Panel* panel_;
    QVBoxLayout* footer_;
};
