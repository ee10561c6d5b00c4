/*
 * Builds its widgets once and from then on only refills them. A click calls an action on the
 * model's sort session and changes nothing here itself; when the model reports a change of its
 * sort field, refresh() copies the whole state into the widgets. The ticks, the source and "Show
 * all files" therefore live in the session alone.
 */
#include "VeskarUI/Sorting/DownloadsColumn.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Sorting/DownloadListModel.h"
#include "VeskarUI/Sorting/DownloadRowDelegate.h"
#include "VeskarUI/Sorting/SortPickWording.h"
#include "VeskarUI/Sorting/SortRowList.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

// Every widget is made before the first refresh(), which uses nearly all of these pointers. The
// model is held by reference and has to outlive the column.
DownloadsColumn::DownloadsColumn(AppModel& model, std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("downloadsColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 4, 0);
    header->addWidget(plainLabel(QStringLiteral("Recent downloads"), Look::font(11.5, QFont::DemiBold), Look::secondary, this));
    header->addStretch(1);
    selectAll_ = new LinkButton(QStringLiteral("Select all"), 11.5, this);
    count_ = plainLabel(QString(), Look::font(11.5), Look::secondary, this);
    unselectAll_ = new LinkButton(QStringLiteral("Unselect all"), 11.5, this);
    dot_ = plainLabel(QStringLiteral("·"), Look::font(11.5), Look::tertiary, this);
    source_ = new QToolButton(this);
    source_->setObjectName(QStringLiteral("sortSource"));
    source_->setFont(Look::font(11.5));
    source_->setAutoRaise(true);
    source_->setPopupMode(QToolButton::InstantPopup);
    source_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menu_ = new QMenu(source_);
    for (const SortDownloads::Source s : SortDownloads::allSources) {
        // The source is captured by value, since the loop's variable is gone by the time an entry
        // is chosen.
        menu_->addAction(SortDownloads::id(s), this, [this, s] { model_.sorting().setSource(s); });
    }
    menu_->addSeparator();
    everything_ = menu_->addAction(QStringLiteral("Show all files"));
    everything_->setCheckable(true);
    // Listens to triggered, not toggled: refresh() calls setChecked(), which emits toggled but not
    // triggered, so showing the state never calls back into the session.
    connect(everything_, &QAction::triggered, this, [this](bool on) { model_.sorting().showEverything(on); });
    source_->setMenu(menu_);
    // The order here is the order on screen. A hidden widget takes no room, so "Select all" and
    // the count with "Unselect all" can stand in for each other at the same place.
    for (QWidget* w : std::initializer_list<QWidget*>{selectAll_, count_, unselectAll_, dot_, source_}) header->addWidget(w);
    column->addLayout(header);

    message_ = plainLabel(QString(), Look::font(12), Look::secondary, this);
    message_->setWordWrap(true);
    message_->setContentsMargins(4, 6, 4, 0);
    column->addWidget(message_);

    // The clock is moved into the list model, so now must not be used below this line.
    rows_ = new DownloadListModel(std::move(now), this);
    list_ = new SortRowList(this);
    list_->setObjectName(QStringLiteral("downloadRows"));
    list_->setAccessibleName(QStringLiteral("Recent downloads"));
    list_->setSpacing(1);
    list_->setModel(rows_);
    list_->setKeyRole(DownloadListModel::pathRole);
    // A view doesn't own its delegate, so the list is made its parent and deletes it.
    list_->setItemDelegate(new DownloadRowDelegate(list_));
    // A bar that is always there keeps the rows' width the same whether or not the list is long
    // enough to scroll.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(list_, 1);

    connect(selectAll_, &QAbstractButton::clicked, this, [this] { model_.sorting().selectAll(); });
    connect(unselectAll_, &QAbstractButton::clicked, this, [this] { model_.sorting().unselectAll(); });
    // The path is handed on, not the row's number, so the tick doesn't depend on where the file
    // stands in the list.
    connect(list_, &SortRowList::rowPressed, this, [this](const QModelIndex& index) {
        model_.sorting().toggle(index.data(DownloadListModel::pathRole).toString());
    });
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (f == AppModel::Field::sort) refresh();
    });
    // Fills the column at once, without waiting for the model's first change.
    refresh();
}

void DownloadsColumn::refresh() {
    // Stands in when the session has no state. It is static so that the reference below stays
    // valid and the rest needs no null check.
    static const SortState none;
    const SortState& state = model_.sorting().state() ? *model_.sorting().state() : none;
    const SortPickWording::TickHeader header = SortPickWording::tickHeader(state.downloads, state.picked);
    // With files listed and none ticked, only "Select all" shows; with 3 ticked, the count and
    // "Unselect all" do. With nothing listed all of them hide, the dot too, and the source menu
    // stands alone.
    selectAll_->setVisible(header.listed && header.ticked == 0);
    count_->setVisible(header.listed && header.ticked > 0);
    unselectAll_->setVisible(header.listed && header.ticked > 0);
    count_->setText(header.countText());
    dot_->setVisible(header.listed);
    source_->setText(SortDownloads::id(state.source));
    everything_->setChecked(state.everything);
    // Until the window's first listing has landed nothing is known of the
    // folder (a first listing that failed says so); after it, the line tells of
    // the list shown, also while a reload runs.
    std::optional<QString> message;
    // The button above shows state.source, but this line speaks of listedSource, the one the rows
    // came from: the two can differ while a newly chosen source is loading.
    if (state.listed)
        message = SortPickWording::listMessage(state.listedSource, state.folder.has_value(), state.downloads.empty());
    else if (model_.sorting().state() && !state.loading)
        message = SortPickWording::listFailedText(state.source);
    // No message hides the label, so the list moves up into its place.
    message_->setVisible(message.has_value());
    message_->setText(message.value_or(QString()));
    rows_->set(state.downloads, state.picked);
}
