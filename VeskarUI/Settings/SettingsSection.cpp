#include "VeskarUI/Settings/SettingsSection.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Panel.h"
#include "VeskarUI/Settings/NavigationRow.h"
#include "VeskarUI/Settings/SettingsRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SettingsSection::SettingsSection(const QString& header, QWidget* parent)
    : QWidget(parent), header_(new QVBoxLayout), panel_(new Panel(this)), footer_(new QVBoxLayout) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    header_->setSpacing(10);
    if (!header.isEmpty()) {
        QLabel* title = plainLabel(header, Look::font(12, QFont::DemiBold), Look::secondary, this);
        title->setObjectName(QStringLiteral("sectionHeader"));
        header_->addWidget(title);
    }
    column->addLayout(header_);
    panel_->rows()->setContentsMargins(12, 8, 12, 8);
    column->addWidget(panel_);
    footer_->setSpacing(4);
    column->addLayout(footer_);
}

QVBoxLayout* SettingsSection::rows() const { return panel_->rows(); }

namespace {

// Lays its widget out wider than the room it is given, by a navigation row's
// highlight room on each side.
class Flush : public QHBoxLayout {
public:
    void setGeometry(const QRect& r) override {
        QHBoxLayout::setGeometry(r.adjusted(-NavigationRow::inset, 0, NavigationRow::inset, 0));
    }
};

}  // namespace

void SettingsSection::add(QWidget* row) {
    // A navigation row reaches past the rows' edges by its highlight's room, so
    // that its symbol or title lines up with the other rows' text.
    if (qobject_cast<NavigationRow*>(row)) {
        auto* flush = new Flush;
        flush->setContentsMargins(0, 0, 0, 0);
        flush->addWidget(row);
        rows()->addLayout(flush);
        return;
    }
    rows()->addWidget(row);
}

void SettingsSection::addFooterNote(const QString& text) { footer_->addWidget(SettingsRows::note(text, this)); }
