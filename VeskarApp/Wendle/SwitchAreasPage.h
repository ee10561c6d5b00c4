#pragma once
#include <QString>
#include <QWidget>

// The intro's second planning page: how to switch between the two areas,
// with a picture of each sidebar's foot (its settings row and area switch,
// ringed) side by side, and two rows. Each picture is one element for
// assistive tools, with a sentence of its own.
class SwitchAreasPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString viewKey = QStringLiteral("switchAreas");
    static inline const QString offloadLabel = QStringLiteral(
        "In Veskar, the button at the bottom of the sidebar says Veskar Wendle, Click to toggle");
    static inline const QString planningLabel = QStringLiteral(
        "In Veskar Wendle, the button at the bottom of the sidebar says Veskar, Click to toggle");

    explicit SwitchAreasPage(QWidget* parent = nullptr);
};
