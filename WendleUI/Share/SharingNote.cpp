#include "WendleUI/Share/SharingNote.h"

#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

SharingNote::SharingNote(std::function<void()> openSettings, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sharingNote"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    words_ = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), this);
    words_->setWordWrap(true);
    column->addWidget(words_);
    settings_ = new QPushButton(ShareWords::settingsLink(), this);
    settings_->setObjectName(QStringLiteral("sharingSettings"));
    settings_->setFlat(true);
    settings_->setCursor(Qt::PointingHandCursor);
    ReturnPress::on(settings_);
    settings_->setFont(planningFont(12));
    settings_->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); text-align: left; }"
                                            "QPushButton:focus { text-decoration: underline; }"));
    column->addWidget(settings_, 0, Qt::AlignLeft);
    connect(settings_, &QPushButton::clicked, this, [openSettings = std::move(openSettings)] {
        if (openSettings) openSettings();
    });
}

void SharingNote::showServer(const ShareServer& server) {
    words_->setText(ShareWords::note(server));
    words_->setAccessibleName(words_->text());
    settings_->setVisible(!server.online());
}

QString SharingNote::text() const { return words_->text(); }

}  // namespace wendle
