#include "WendleUI/SettingsView/SettingsView.h"

#include "Common/Tasks.h"
#include "WendleUI/SettingsView/SettingsMainPage.h"
#include "WendleUI/SettingsView/StudioPage.h"
#include "WendleUI/SettingsView/WritingPage.h"

#include <QStackedLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

const std::vector<SettingsView::LegalPage>& SettingsView::legalPages() {
    static const std::vector<LegalPage> pages{
        {QStringLiteral("Privacy"), QUrl(QStringLiteral("https://veskar.app/privacy"))},
        {QStringLiteral("Terms"), QUrl(QStringLiteral("https://veskar.app/terms"))},
        {QStringLiteral("veskar.app"), QUrl(QStringLiteral("https://veskar.app"))},
    };
    return pages;
}

SettingsView::SettingsView(WendleModel& model, Page page, QWidget* parent) : QWidget(parent), model_(model), page_(page) {
    setObjectName(QStringLiteral("settingsView"));
    pages_ = new QStackedLayout(this);
    main_ = new SettingsMainPage(model, [this](Page p) { setPage(p); }, this);
    studio_ = new StudioPage(model, [this] { setPage(Page::main); }, this);
    writing_ = new WritingPage(model, [this] { setPage(Page::main); }, this);
    pages_->addWidget(main_);
    pages_->addWidget(studio_);
    pages_->addWidget(writing_);
    setPage(page);
}

void SettingsView::setPage(Page page) {
    page_ = page;
    QWidget* shown = page == Page::main ? static_cast<QWidget*>(main_)
                     : page == Page::studio ? static_cast<QWidget*>(studio_)
                                            : static_cast<QWidget*>(writing_);
    pages_->setCurrentWidget(shown);
}

void SettingsView::setLogoChooser(LogoChooser choose) { studio_->setLogoChooser(std::move(choose)); }

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    measure();
}

void SettingsView::measure() {
    const std::shared_ptr<Storage> storage = model_.storage();
    if (!storage) return;
    const QFuture<qint64> size = QtConcurrent::run([storage] { return qint64(storage->usedBytes()); });
    Tasks::whenFinished<qint64>(this, size, [this](const QFuture<qint64>& done) {
        bytes_ = done.result();
        main_->showStorage(bytes_);
    });
}

}  // namespace wendle
