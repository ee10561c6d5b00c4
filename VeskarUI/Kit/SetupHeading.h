#pragma once
#include <QWidget>
#include <optional>

class QLabel;

// The heading of a set-up page: the title in bold and, when given, a
// secondary line under it. Both wrap at words, and a name with nowhere to
// break it (a folder or drive name) anywhere, inside the page's width; a
// title longer than three lines ends in "…" with the whole as its tip.
class SetupHeading : public QWidget {
    Q_OBJECT
public:
    SetupHeading(const QString& title, const std::optional<QString>& subtitle, QWidget* parent = nullptr);
    void setTexts(const QString& title, const std::optional<QString>& subtitle);
    QString title() const;
    std::optional<QString> subtitle() const;

protected:
    struct Sizes {
        double title, subtitle;
        int spacing;
    };
    SetupHeading(const QString& title, const std::optional<QString>& subtitle, Sizes sizes, QWidget* parent);

private:
    QLabel *title_, *subtitle_;
};
