/*
 * Shows one of three faces in a single column: a request for a drive, a list of drives, or the
 * projects of the chosen drive. refresh() hides all but the title, asks
 * SortPickWording::putState() which face applies and shows that face's widgets, leaving the
 * projects to showProjects(). One list and one row model serve both drives and projects, so each
 * row says which it is. Clicks and typing go to the sort session, and the column follows when the
 * model reports a change.
 */
#include "VeskarUI/Sorting/PutColumn.h"
#include "VeskarModel/Drives/DriveList.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/Sorting/DestinationListModel.h"
#include "VeskarUI/Sorting/DestinationRowDelegate.h"
#include "VeskarUI/Sorting/SortPickWording.h"
#include "VeskarUI/Sorting/SortRowList.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A folder on the computer is told first, whatever its role; of the rest, each role other than
// card gets the external drive's symbol.
QString driveSymbol(const DriveRecord& d) {
    if (d.isComputerFolder()) return QStringLiteral("laptopcomputer");
    return d.role == DriveRole::card ? QStringLiteral("sdcard") : QStringLiteral("externaldrive");
}

}  // namespace

PutColumn::PutColumn(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("putColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    // Has no text yet: showProjects() sets it, and shows it only when there is more than one drive
    // to go back to.
    back_ = new LinkButton(QString(), 11.5, this);
    back_->setContentsMargins(4, 0, 4, 0);
    // A long drive name on it is cut (and read from its tip), never widening the column.
    back_->setMinimumWidth(60);
    column->addWidget(back_, 0, Qt::AlignLeft);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(4, 0, 4, 0);
    title_ = plainLabel(QString(), Look::font(11.5, QFont::DemiBold), Look::secondary, this);
    // A drive's name may be far longer than the column (a btrfs label, the
    // folder a nameless drive is mounted at): it ends in "…", read whole from its tip.
    auto* name = limitedLabel(1, Look::font(11.5), Look::secondary, this);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    name_ = name;
    titleRow->addWidget(title_);
    titleRow->addSpacing(8);
    // The name takes all the room the title leaves and is aligned right within it, so it sits at
    // the column's far edge.
    titleRow->addWidget(name_, 1);
    column->addLayout(titleRow);

    // Breaks inside a drive's name of one long word too, rather than past the column.
    message_ = limitedLabel(4, Look::font(12.5), Look::secondary, this);
    message_->setContentsMargins(4, 0, 4, 0);
    column->addWidget(message_);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("Search projects"));
    search_->setClearButtonEnabled(true);
    search_->setAccessibleName(QStringLiteral("Search projects"));
    column->addWidget(search_);

    rows_ = new DestinationListModel(this);
    list_ = new SortRowList(this);
    list_->setObjectName(QStringLiteral("destinationRows"));
    list_->setAccessibleName(QStringLiteral("Where they go"));
    list_->setModel(rows_);
    list_->setKeyRole(DestinationListModel::keyRole);
    list_->setItemDelegate(new DestinationRowDelegate(list_));
    column->addWidget(list_);
    another_ = new LinkButton(QStringLiteral("Another project…"), 12, this);
    column->addWidget(another_, 0, Qt::AlignLeft);
    hint_ = plainLabel(QStringLiteral("Most recent first: the last you worked on, or the newest by date."),
                       Look::font(10.5), Look::tertiary, this);
    hint_->setWordWrap(true);
    hint_->setContentsMargins(4, 0, 4, 0);
    column->addWidget(hint_);
    // This stretch must stay the column's last item: refresh() and showProjects() reach it as
    // count() - 1 to change its share of the height, and a widget added after it would be
    // stretched in its place.
    column->addStretch(1);

    // Choosing no drive is what leads from the projects back to the list of drives.
    connect(back_, &QAbstractButton::clicked, this, [this] { model_.sorting().chooseDrive(std::nullopt); });
    connect(another_, &QAbstractButton::clicked, this, [this] {
        // The session is set to browsing first, since the search field is shown only by a refresh
        // that finds it so.
        model_.sorting().browse();
        search_->setFocus();
    });
    // textEdited comes from the user's typing but not from setText(), so the text showProjects()
    // puts in the field isn't sent back as a new search.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.sorting().setSearch(text); });
    connect(list_, &SortRowList::rowPressed, this, [this](const QModelIndex& index) {
        // The key is a drive's uuid or a project's path, depending on the row; driveRole decides
        // which action may take it.
        const QString key = index.data(DestinationListModel::keyRole).toString();
        if (index.data(DestinationListModel::driveRole).toBool())
            model_.sorting().chooseDrive(key);
        else
            model_.sorting().chooseShoot(key);
    });
    // The drives plugged in decide the face shown as much as the sort state does, so their changes
    // refresh the column too.
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (f == AppModel::Field::sort || f == AppModel::Field::drives || f == AppModel::Field::mounts) refresh();
    });
    refresh();
}

void PutColumn::refresh() {
    static const SortState none;
    const SortState& state = model_.sorting().state() ? *model_.sorting().state() : none;
    const std::vector<DriveRecord> drives = model_.sorting().drives();
    const int plugged = static_cast<int>(drives.size());
    // Each face starts from nothing shown and must show all it uses. The title is left out because
    // every face has one and sets its text.
    for (QWidget* w : std::initializer_list<QWidget*>{back_, name_, message_, search_, list_, another_, hint_}) w->hide();
    switch (SortPickWording::putState(plugged, state.drive.has_value())) {
        case SortPickWording::PutState::noDrive:
            title_->setText(QStringLiteral("Put them in"));
            message_->setText(Texts::plugInWorkingText());
            // The label is shared with the "no projects" message, which sets size 12, so each use
            // sets its own font.
            message_->setFont(Look::font(12.5));
            message_->show();
            // Empties the model too, though the list is hidden, so that no rows of an earlier face
            // stay behind.
            rows_->set({});
            return;
        case SortPickWording::PutState::drives: {
            title_->setText(QStringLiteral("Put them on"));
            std::vector<DestinationListModel::Row> rows;
            // A row's first value marks it as a drive and its second is the key a press hands
            // back; the last, false here, marks the chosen project in showProjects(). The last use
            // is looked up once per drive here and kept in the row as text.
            for (const DriveRecord& d : drives)
                rows.push_back({true, d.uuid, DriveList::shownNameOpening(d), SortPickWording::lastUsedText(model_.sorting().lastUsed(d.uuid)),
                                driveSymbol(d), false});
            rows_->set(std::move(rows));
            list_->setFitRows(true);
            // Undoes what browsing may have set: the list keeps to the height of its rows and the
            // blank end of the column takes the rest. The cast holds because the constructor gave
            // this widget a QVBoxLayout.
            static_cast<QVBoxLayout*>(layout())->setStretchFactor(list_, 0);
            static_cast<QVBoxLayout*>(layout())->setStretch(layout()->count() - 1, 1);
            list_->show();
            return;
        }
        case SortPickWording::PutState::projects:
            showProjects(*state.drive, plugged);
            return;
    }
}

void PutColumn::showProjects(const QString& drive, int drivesPlugged) {
    const SortState& state = *model_.sorting().state();
    const std::optional<DriveRecord> record = model_.drive(drive);
    // A drive the model has no record of has no name: the back link then reads "‹ Drives", and the
    // label beside the title stays hidden.
    const std::optional<QString> name = record ? std::optional<QString>(DriveList::shownNameOpening(*record)) : std::nullopt;
    // The drive is named in one place only. With two plugged in, it is on the link, as "‹
    // Archive"; with one there is nothing to go back to, and "Archive" stands beside the title
    // instead.
    if (drivesPlugged > 1) {
        const QString back = QStringLiteral("‹ ") + name.value_or(QStringLiteral("Drives"));
        back_->setText(Texts::titleText(back));
        back_->setAccessibleName(back);
        // The new text may need another width, so the layout is told to ask for it again.
        back_->updateGeometry();
        back_->show();
    }
    title_->setText(QStringLiteral("Put them in"));
    name_->setText(drivesPlugged == 1 ? name.value_or(QString()) : QString());
    name_->setVisible(drivesPlugged == 1 && name);
    const std::vector<SortDownloads::Shoot> shoots = model_.sorting().shoots(drive);
    if (shoots.empty()) {
        // Cleared before either return, or the model would still hold the rows of the face shown
        // before.
        rows_->set({});
        if (!state.shootsRead) return;  // the drive just chosen: its projects are still being read
        message_->setText(SortPickWording::noProjectsText(name));
        message_->setFont(Look::font(12));
        message_->show();
        return;
    }
    // Browsing searches all the drive's projects; otherwise the shortlist is made with the chosen
    // project at hand.
    const std::vector<SortDownloads::Shoot> shown = state.browsing ? SortPickWording::searchFilter(shoots, state.search)
                                                                   : SortPickWording::projectShortlist(shoots, state.shoot);
    std::vector<DestinationListModel::Row> rows;
    for (const SortDownloads::Shoot& s : shown)
        rows.push_back({false, s.path, SortPickWording::projectTitle(s), SortPickWording::projectTrail(s), {},
                        state.shoot == s.path});
    rows_->set(std::move(rows));
    // The list is sized to its few rows for the shortlist only; a full list could outgrow the
    // column.
    list_->setFitRows(!state.browsing);
    // Browsing, the list takes the column's height and scrolls.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The two factors change together: 1 and 0 give the list all the spare height while browsing,
    // 0 and 1 give it to the blank end. Setting just one would split the height between them or
    // leave it to neither.
    column->setStretchFactor(list_, state.browsing ? 1 : 0);
    column->setStretch(column->count() - 1, state.browsing ? 0 : 1);
    list_->show();
    if (state.browsing) {
        // setText() moves the cursor to the end, so it is skipped when the text is already the
        // same; otherwise a letter typed in the middle of a word would throw the cursor out of
        // place.
        if (search_->text() != state.search) search_->setText(state.search);
        search_->show();
        return;
    }
    // The shortlist holds three, so the link to the full list is offered from the fourth project
    // on.
    another_->setVisible(shoots.size() >= 4);
    hint_->show();
}
