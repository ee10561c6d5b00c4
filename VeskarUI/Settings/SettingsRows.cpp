#include "VeskarUI/Settings/SettingsRows.h"

#include "VeskarModel/AppModel.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Settings/SettingsTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A key combination on a key cap, drawn in the ink of the palette in force, so
// it stays seen when the desktop turns dark while the page shows.
class KeyCap : public QLabel {
public:
    explicit KeyCap(const QString& keys) {
        setTextFormat(Qt::PlainText);
        setText(keys);
        setFont(Look::font(12));
        setContentsMargins(7, 2, 7, 2);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Look::ink(palette(), 0.12), 1.0));
        p.setBrush(Look::ink(palette(), 0.06));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.end();
        QLabel::paintEvent(event);
    }
};

}  // namespace

namespace SettingsRows {

QLabel* note(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, Look::font(11), Look::secondary, parent);
    label->setObjectName(QStringLiteral("settingsNote"));
    label->setWordWrap(true);
    return label;
}

QWidget* endRow(QWidget* start, QWidget* end, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    start->setParent(row);
    line->addWidget(start, 1);
    if (end) {
        end->setParent(row);
        line->addWidget(end, 0, Qt::AlignVCenter);
    }
    return row;
}

QWidget* valueRow(const QString& label, const QString& value, QWidget* parent) {
    // A value can be longer than the page is wide (where a folder deep in the
    // home folder is, each folder named at length): up to three lines at the
    // row's end, then "…", the whole in its tip.
    auto* shown = new LineLimitedLabel(3);
    shown->setFont(Look::font(13));
    shown->setText(value);
    shown->setAccessibleName(value);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    InkFollower::follow(shown, [](const QPalette& palette) { return Look::ink(palette, Look::secondary); });
    shown->setObjectName(QStringLiteral("value"));
    return endRow(plainLabel(label, Look::font(13), 1.0, nullptr), shown, parent);
}

QWidget* shortcutRow(const QString& title, const QString& keys, const QString& help, QWidget* parent) {
    auto* cap = new KeyCap(keys);
    cap->setObjectName(QStringLiteral("keyCap"));
    QWidget* row = endRow(plainLabel(title, Look::font(13), 1.0, nullptr), cap, parent);
    row->setToolTip(Look::plainTip(help));
    return row;
}

QWidget* legalLinks(AppModel& model, QWidget* parent) {
    auto* links = new QWidget(parent);
    links->setObjectName(QStringLiteral("legalLinks"));
    auto* row = new QHBoxLayout(links);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    bool first = true;
    for (const auto& [title, address] : SettingsTexts::legalPages()) {
        if (!first) row->addWidget(plainLabel(QStringLiteral("·"), Look::font(11), Look::tertiary, links));
        first = false;
        auto* link = new LinkButton(title, 11, links);
        link->setObjectName(QStringLiteral("legal:") + title);  // the page gives its focus back by name
        link->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(link, &LinkButton::clicked, links, [&model, address] { model.hooks().desktop.openWebPage(address); });
        row->addWidget(link);
    }
    row->addStretch(1);
    return links;
}

QWidget* pageHeader(const QString& title, const std::function<void()>& back, QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* button = new QToolButton(header);
    button->setObjectName(QStringLiteral("backToSettings"));
    button->setText(QStringLiteral("Settings"));
    button->setIcon(Look::icon(QStringLiteral("chevron.left")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFont(Look::font(13));
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QToolButton::clicked, header, back);
    column->addWidget(button, 0, Qt::AlignLeft);
    // A drive's name can be longer than the page is wide: two lines, then "…".
    auto* heading = new LineLimitedLabel(2, header);
    heading->setFont(Look::font(15, QFont::DemiBold));
    heading->setText(title);
    heading->setObjectName(QStringLiteral("pageTitle"));
    column->addWidget(heading);
    return header;
}

}  // namespace SettingsRows
