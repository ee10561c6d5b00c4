#include "WendleUI/SettingsView/SettingsView.h"

#include "Common/Tasks.h"
#include "WendleUI/SettingsView/SettingsMainPage.h"
#include "WendleUI/SettingsView/StudioPage.h"
#include "WendleUI/SettingsView/WritingPage.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

namespace {

// The store is measured on a thread of its own, not on the global pool Qt's
// painter fills with: a store on a drive that stopped answering would hold the
// screen's painting until it answered.
QThreadPool& storeMeasures() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("wendle-store-size"));
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

}  // namespace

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
    // Each page scrolls within the window's fixed size, in the order of Page.
    for (QWidget* shown : {static_cast<QWidget*>(main_), static_cast<QWidget*>(studio_), static_cast<QWidget*>(writing_)}) {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        // No Tab stop of its own: Tab goes from the page's last control to its first.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidget(shown);
        pages_->addWidget(scroll);
    }
    setPage(page);
}

void SettingsView::setPage(Page page) {
    page_ = page;
    pages_->setCurrentIndex(static_cast<int>(page));
}

void SettingsView::setLogoChooser(LogoChooser choose) { studio_->setLogoChooser(std::move(choose)); }

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    measure();
}

void SettingsView::measure() {
    const std::shared_ptr<Storage> storage = model_.storage();
    if (!storage) return;
    const QFuture<qint64> size = QtConcurrent::run(&storeMeasures(), [storage] { return qint64(storage->usedBytes()); });
    Tasks::whenFinished<qint64>(this, size, [this](const QFuture<qint64>& done) {
        bytes_ = done.result();
        main_->showStorage(bytes_);
    });
}

}  // namespace wendle
