/*
 * Builds the sections of the new-project form and redraws them from the draft, the layout and the
 * plan being shown. The build methods create the widgets and connect them; an edit is written into
 * draft_ and then reported through changed(). The refresh methods go the other way, from state to
 * widgets, and refresh runs them only once factsReady says the layout, names and media are there.
 * Since setting a widget can emit the same signal as a user's edit, and rebuilding one loses the
 * keyboard focus, several steps compare with what is already shown before they touch anything. The
 * sections must be built before the first refresh, which uses their widgets unchecked.
 */
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarModel/Drives/DriveList.h"

#include "VeskarCore/Checks/MediaDay.h"

#include "Common/Text.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/ElidingComboBox.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/ShootSheets/ClientField.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/ProjectField.h"
#include "VeskarUI/ShootSheets/SheetBox.h"
#include "VeskarUI/ShootSheets/SheetParts.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

// The new-project form: its sections and how each is redrawn from the state.

namespace {
// The same orange as #ff9500 in the style of the date's ring in refreshNames (255, 149, 0 is ff,
// 95, 00), so the two change together.
const QColor formOrange(255, 149, 0);

// Moves a moment to another day and keeps its local time of day: 3 May 14:30 moved to 5 May
// becomes 5 May 14:30.
QDateTime withDay(const Date& date, const QDate& day) {
    return QDateTime(day, date.toQDateTime().toLocalTime().time());
}
}  // namespace

// The header line is made empty, because its text depends on the drive and the layout, which
// refresh reads.
void NewShootSheet::buildHeader(QVBoxLayout* column) {
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    header->addWidget(SheetParts::heading(ShootTexts::newProject, this));
    headerLine_ = SheetParts::note(QString(), 11, this);
    headerLine_->setObjectName(QStringLiteral("headerLine"));
    header->addWidget(headerLine_);
    header->addSpacing(4);
    header->addWidget(new CopyTargetPicker(model_, card_, this));
    column->addLayout(header);
}

// The client and project columns share the width equally. The client's side is one widget of its
// own, so that refreshNames can hide heading and field together when the layout has no client
// level, leaving the whole width to the project.
void NewShootSheet::buildNames(QVBoxLayout* column) {
    auto* names = new QHBoxLayout;
    names->setSpacing(12);
    names->setAlignment(Qt::AlignTop);
    clientColumn_ = new QWidget(this);
    auto* client = new QVBoxLayout(clientColumn_);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(4);
    clientHeading_ = SheetParts::sectionHeading(QString(), clientColumn_);
    client->addWidget(clientHeading_);
    clientField_ = new ClientField(ShootTexts::clientHeading(std::nullopt), clientMenuOpen_, clientColumn_);
    client->addWidget(clientField_);
    client->addStretch(1);
    names->addWidget(clientColumn_, 1, Qt::AlignTop);

    auto* project = new QVBoxLayout;
    project->setSpacing(4);
    project->addWidget(SheetParts::sectionHeading(ShootTexts::projectName, this));
    projectField_ = new ProjectField([this](const NewShoot::ProjectEntry& p) { pickProject(p); }, projectMenuOpen_, this);
    project->addWidget(projectField_);
    topFolderLine_ = SheetParts::note(QString(), 10, this);
    topFolderLine_->setObjectName(QStringLiteral("topFolderLine"));
    project->addWidget(topFolderLine_);

    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(4);
    dateRow->addWidget(plainLabel(ShootTexts::date, Look::font(10), Look::secondary, this));
    dateRing_ = new QFrame(this);
    dateRing_->setObjectName(QStringLiteral("dateRing"));
    auto* ring = new QHBoxLayout(dateRing_);
    ring->setContentsMargins(2, 2, 2, 2);
    dateEdit_ = new QDateEdit(dateRing_);
    dateEdit_->setObjectName(QStringLiteral("date"));
    dateEdit_->setCalendarPopup(true);
    dateEdit_->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    dateEdit_->setAccessibleName(ShootTexts::date);
    ring->addWidget(dateEdit_);
    dateRow->addWidget(dateRing_);
    dateNote_ = plainLabel(QString(), Look::font(10), Look::secondary, this);
    dateNote_->setObjectName(QStringLiteral("dateNote"));
    dateRow->addWidget(dateNote_);
    dateRow->addStretch(1);
    project->addLayout(dateRow);
    project->addSpacing(2);
    multiDayBox_ = new QCheckBox(ShootTexts::moreThanOneDay, this);
    multiDayBox_->setObjectName(QStringLiteral("multiDay"));
    multiDayBox_->setFont(Look::font(11));
    project->addWidget(multiDayBox_);
    multiDayNote_ = SheetParts::note(ShootTexts::eachDay, 10, this);
    multiDayNote_->setObjectName(QStringLiteral("multiDayNote"));
    project->addWidget(multiDayNote_);
    names->addLayout(project, 1);
    column->addLayout(names);

    connect(clientField_, &SuggestField::textChanged, this, [this](const QString& t) {
        draft_.client = t;
        changed();
    });
    connect(projectField_, &SuggestField::textChanged, this, [this](const QString& t) {
        draft_.shootName = t;
        changed();
    });
    connect(dateEdit_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // refreshNames sets the editor's date, and that emits this signal too. Returning when the
        // day is already the draft's keeps such an update from being recorded as the user's own
        // choice in dateChosen_.
        if (d == NewShootDraft::localDay(draft_.date)) return;
        dateChosen_ = true;
        // The editor knows only days, so the time of day is carried over from the date the draft
        // had.
        draft_.date = Date::fromQDateTime(withDay(draft_.date, d));
        changed();
    });
    connect(multiDayBox_, &QCheckBox::toggled, this, [this](bool on) {
        draft_.multiDay = on;
        changed();
    });
}

// The row is built once and refreshClock shows or hides it. Its icon has a fixed orange rather
// than a palette colour, so changeEvent has no need to tint it again.
void NewShootSheet::buildClock(QVBoxLayout* column) {
    clockRow_ = new QWidget(this);
    clockRow_->setObjectName(QStringLiteral("clockWarning"));
    auto* row = new QHBoxLayout(clockRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* icon = new QLabel(clockRow_);
    icon->setPixmap(Look::tinted(QStringLiteral("clock.badge.exclamationmark"), formOrange, 12, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    clockText_ = SheetParts::body(QString(), clockRow_);
    clockText_->setObjectName(QStringLiteral("clockText"));
    texts->addWidget(clockText_);
    useCardDate_ = new LinkButton(ShootTexts::useCardDate, 11, clockRow_);
    useCardDate_->setObjectName(QStringLiteral("useCardDate"));
    connect(useCardDate_, &QAbstractButton::clicked, this, &NewShootSheet::useCardDate);
    texts->addWidget(useCardDate_, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    column->addWidget(clockRow_);
}

// The preview is a stack of three pages, a message, the folder tree and a spinner, of which one
// shows at a time; refresh and refreshPreview choose the page. The box for the camera rows is made
// here too, but stays empty until refreshCameras fills it.
void NewShootSheet::buildFolders(QVBoxLayout* column) {
    auto* folders = new QVBoxLayout;
    folders->setSpacing(4);
    folders->addWidget(SheetParts::sectionHeading(ShootTexts::folders, this));
    auto* box = new SheetBox(170, true, this);
    box->setObjectName(QStringLiteral("preview"));
    box->content()->setFont(Look::font(11));
    auto* pages = new QWidget(box->content());
    previewStack_ = new QStackedLayout(pages);
    previewMessage_ = SheetParts::note(QString(), 11, pages);
    previewMessage_->setObjectName(QStringLiteral("previewMessage"));
    previewMessage_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tree_ = new FolderTree(pages);
    // The spinner sits in a host widget that keeps it at the top left. The host is the page in the
    // stack, which is why the spinner is brought up through its parentWidget().
    auto* spinnerHost = new QWidget(pages);
    auto* s = new QHBoxLayout(spinnerHost);
    s->setContentsMargins(0, 0, 0, 0);
    spinner_ = new Spinner(14, spinnerHost);
    spinner_->setObjectName(QStringLiteral("planning"));
    s->addWidget(spinner_, 0, Qt::AlignTop | Qt::AlignLeft);
    previewStack_->addWidget(previewMessage_);
    previewStack_->addWidget(tree_);
    previewStack_->addWidget(spinnerHost);
    box->column()->addWidget(pages);
    folders->addWidget(box);
    previewNote_ = SheetParts::note(QString(), 10, this);
    previewNote_->setObjectName(QStringLiteral("previewNote"));
    folders->addWidget(previewNote_);
    takesNote_ = SheetParts::note(QString(), 10, this);
    takesNote_->setObjectName(QStringLiteral("takesNote"));
    folders->addWidget(takesNote_);
    column->addLayout(folders);

    cameras_ = new QWidget(this);
    cameras_->setObjectName(QStringLiteral("cameras"));
    // refreshCameras casts this layout back to a QVBoxLayout without a check, so its type must
    // stay the same.
    auto* c = new QVBoxLayout(cameras_);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(4);
    column->addWidget(cameras_);
}

// Both main buttons are built, one to create now and one to keep the project for later. They share
// a row, and refresh shows one or the other depending on whether the target is offline.
void NewShootSheet::buildTail(QVBoxLayout* column) {
    auto* problemsHost = new QWidget(this);
    problems_ = new QVBoxLayout(problemsHost);
    problems_->setContentsMargins(0, 0, 0, 0);
    problems_->setSpacing(4);
    column->addWidget(problemsHost);
    addInstead_ = new LinkButton(QString(), 11, this);
    addInstead_->setObjectName(QStringLiteral("addInstead"));
    connect(addInstead_, &QAbstractButton::clicked, this, &NewShootSheet::addToSameDate);
    column->addWidget(addInstead_, 0, Qt::AlignLeft);
    cancelButton_ = SheetParts::cancelButton(this);
    createButton_ = SheetParts::mainButton(ShootTexts::create, this);
    keepButton_ = SheetParts::mainButton(QString(), this);
    keepButton_->setObjectName(QStringLiteral("keepButton"));
    connect(cancelButton_, &QAbstractButton::clicked, this, &NewShootSheet::cancel);
    connect(createButton_, &QAbstractButton::clicked, this, &NewShootSheet::create);
    connect(keepButton_, &QAbstractButton::clicked, this, &NewShootSheet::keepForLater);
    column->addLayout(SheetParts::buttonRow({}, {cancelButton_, keepButton_, createButton_}));
}

// Works in two stages. Until the facts are ready only the preview page and the buttons are set and
// everything else is left as it was; after that each section is redrawn in turn.
void NewShootSheet::refresh() {
    const std::optional<DriveRecord> drive = target();
    if (!factsReady()) {
        // Until the layout, the camera names and the card's media have landed:
        // the preview waits, or says the card's files could not be read.
        if (mediaUnread_) {
            previewMessage_->setText(ShootTexts::cardUnread);
            previewStack_->setCurrentWidget(previewMessage_);
        } else {
            previewStack_->setCurrentWidget(spinner_->parentWidget());
        }
        // The same choice as in refreshTail, made here as well because the early return never gets
        // that far.
        keepButton_->setVisible(offline());
        createButton_->setVisible(!offline());
        if (offline()) keepButton_->setText(Texts::titleText(ShootTexts::plugInToCreate(DriveList::shownName(*drive))));
        // With no layout or media to judge by, neither button can be allowed yet, whatever an
        // earlier refresh had set.
        createButton_->setEnabled(false);
        keepButton_->setEnabled(false);
        return;
    }
    const FolderTemplate t = layout();
    headerLine_->setText(offline() ? ShootTexts::nothingUntilPlugged(DriveList::shownName(*drive))
                                   : ShootTexts::createsOn(drive ? std::optional(DriveList::shownName(*drive)) : std::nullopt, t, year()));
    refreshNames();
    refreshClock();
    refreshPreview();
    refreshCameras();
    refreshTail();
}

// Brings headings, suggestions, notes and the date into line with the draft and layout. The text
// in the client and project fields is not written back, so what the user is typing is not
// disturbed.
void NewShootSheet::refreshNames() {
    const FolderTemplate t = layout();
    clientColumn_->setVisible(t.hasClient());
    clientHeading_->setText(ShootTexts::clientHeading(t.clientLabel));
    clientField_->edit()->setPlaceholderText(ShootTexts::clientHeading(t.clientLabel));
    // Until the clients are known the field gets an empty list.
    clientField_->setClients(allClients_.value_or(std::vector<NewShoot::ClientEntry>{}));
    clientField_->setHint(clientHint());
    // Existing projects are offered only for a card whose target is online; otherwise the field
    // gets an empty list and the heading falls back to the year alone.
    const bool listed = card_ && !offline();
    const std::vector<NewShoot::ProjectEntry> shownProjects = listed ? projects_ : std::vector<NewShoot::ProjectEntry>{};
    projectField_->setProjects(shownProjects, NewShootDraft::projectsHeading(shownProjects, t, year()));
    const Planned* p = shownPlan();
    // The line names the folder a plan would make at the top level, so it needs a layout that puts
    // shoots there, a plan to take the path from, a name if the layout requires one, and a target
    // that is online.
    const bool top = t.shootsAtTop() && p && !draft_.nameMissing(t) && !offline();
    topFolderLine_->setVisible(top);
    if (top) topFolderLine_->setText(ShootTexts::makesTopFolder(p->plan.shootFolder));
    const QDate shown = NewShootDraft::localDay(draft_.date);
    // Setting the date emits dateChanged, whose handler returns at once because the draft already
    // has this day.
    if (dateEdit_->date() != shown) dateEdit_->setDate(shown);
    // The selector names the frame itself, so the border is not drawn around the date editor
    // inside it as well.
    dateRing_->setStyleSheet(draft_.clock ? QStringLiteral("#dateRing { border: 1.5px solid #ff9500; border-radius: 5px; }")
                                          : QString());
    const std::optional<QString> note = draft_.dateNote(QDate::currentDate());
    dateNote_->setVisible(note.has_value());
    if (note) dateNote_->setText(QStringLiteral("· ") + *note);
    if (multiDayBox_->isChecked() != draft_.multiDay) multiDayBox_->setChecked(draft_.multiDay);
    multiDayNote_->setVisible(draft_.multiDay);
}

void NewShootSheet::refreshClock() {
    clockRow_->setVisible(draft_.clock.has_value());
    if (!draft_.clock) return;
    clockText_->setText(ShootTexts::clockWarning(draft_.clock->wrong));
    // The link is of use only while the form shows another day than the card's. With 5 May in the
    // form and 3 May on the card it is offered; once the form is on 3 May it goes, though the
    // warning stays.
    useCardDate_->setVisible(NewShootDraft::localDay(draft_.date) != NewShootDraft::localDay(draft_.clock->cardDate));
}

// The cases are tried in order. A missing project name comes first, even if there is a plan to
// show; then the plan's tree; then the request to plug in a drive. What remains is a plan still to
// come, shown by the spinner.
void NewShootSheet::refreshPreview() {
    const FolderTemplate t = layout();
    const Planned* p = shownPlan();
    if (draft_.nameMissing(t)) {
        previewMessage_->setText(ShootTexts::typeProjectName);
        previewStack_->setCurrentWidget(previewMessage_);
    } else if (p) {
        // The plan's clientWork folder is the base the rows are indented from, so a folder
        // directly inside it has no indent.
        tree_->setLines(p->plan.clientWork, draft_.previewLines(p->plan, t, overrides_));
        previewStack_->setCurrentWidget(tree_);
    } else if (situation() == Situation::noDrive) {
        previewMessage_->setText(Texts::plugInWorkingText());
        previewStack_->setCurrentWidget(previewMessage_);
    } else {
        previewStack_->setCurrentWidget(spinner_->parentWidget());
    }
    previewNote_->setText(draft_.previewNote());
    refreshTakes();
}

// Tells how many files the project takes, for which day, and what is left on other days. It needs
// a card to ask and a day on the media; without either the note is hidden.
void NewShootSheet::refreshTakes() {
    const std::optional<CardMedia>& media = draft_.media;
    const bool shown = media && card_ && !media->day.isEmpty();
    takesNote_->setVisible(shown);
    if (!shown) return;
    // Clips are held per camera and have to be added one camera at a time: 10 photos, 2 sound
    // files and cameras with 5 and 3 clips make 20.
    int64_t files = media->photos.size() + media->audio.size();
    for (const CardMedia::Camera& c : media->cameras) files += c.files.size();
    // The rest is worked out from the card's homeless groups, leaving the media's own day to the
    // count above.
    const MediaDay::Rest rest = MediaDay::others(askCard(model_.card(*card_), &CardSession::homelessGroups), media->day);
    takesNote_->setText(ShootTexts::takesFiles(files, media->day, rest.files, rest.days, rest.day));
}

void NewShootSheet::refreshCameras() {
    const std::optional<CardMedia>& media = draft_.media;
    // Rebuilding the rows would destroy a picker the user may be working in, so nothing happens
    // while the media and the folder names are the ones already drawn.
    if (camerasShownFor_ == media && cameraNamesShown_ == draft_.names) return;
    camerasShownFor_ = media;
    cameraNamesShown_ = draft_.names;
    auto* column = static_cast<QVBoxLayout*>(cameras_->layout());
    // The old rows are cleared before the test for cameras below, so changing to a card without
    // any leaves none behind.
    emptyLayout(column);
    cameras_->setVisible(media && !media->cameras.empty());
    if (!media || media->cameras.empty()) return;
    column->addWidget(SheetParts::sectionHeading(ShootTexts::camerasHeading(media->cameras.size()), cameras_));
    const QColor grey = Look::ink(palette(), Look::secondary);
    for (size_t i = 0; i < media->cameras.size(); ++i) {
        const CardMedia::Camera& camera = media->cameras[i];
        auto* row = new QWidget(cameras_);
        row->setObjectName(QStringLiteral("cameraRow"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto* icon = new QLabel(row);
        const QString symbol = camera.body.isDrone() ? QStringLiteral("airplane") : QStringLiteral("video");
        // The symbol's name is kept on the label, so that changeEvent can draw it again without
        // going back to the camera.
        icon->setProperty("symbol", symbol);
        icon->setObjectName(QStringLiteral("cameraIcon"));
        icon->setFixedWidth(14);
        icon->setPixmap(Look::tinted(symbol, grey, 12, devicePixelRatioF()));
        h->addWidget(icon);
        // A body's or folder's name longer than the row ends in "…" and is read whole from its tip.
        QLabel* body = rowLine(camera.body.label(), Look::font(11), 1.0, QStringLiteral("cameraBody"), row);
        body->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // level with the folder picker's text
        h->addWidget(body);
        h->addWidget(plainLabel(ShootTexts::arrow, Look::font(11), Look::secondary, row));
        auto* pick = new ElidingComboBox(row);
        pick->setObjectName(QStringLiteral("cameraFolder"));
        pick->setAccessibleName(camera.body.label());
        pick->addItems(draft_.cameraFolderOptions(i, overrides_));
        pick->setCurrentText(draft_.cameraFolder(i));
        // textActivated is sent only when the user picks an entry, so filling the list and setting
        // the current text above do not reach the draft. The row's index is captured by value and
        // stays right because a change of media builds new rows.
        connect(pick, &QComboBox::textActivated, this, [this, i](const QString& name) {
            draft_.setCameraFolder(i, name);
            // The picker already shows the choice: the rows stay, and so does the keyboard focus.
            cameraNamesShown_ = draft_.names;
            changed();
        });
        h->addWidget(pick);
        QLabel* clips = plainLabel(ShootTexts::count(camera.files.size(), QStringLiteral("clip")), Look::font(10),
                                   Look::secondary, row);
        clips->setObjectName(QStringLiteral("clipCount"));
        h->addWidget(clips);
        h->addStretch(1);
        column->addWidget(row);
    }
}

// The check on cameras_ covers a palette change that comes before buildFolders has made the box.
void NewShootSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The camera rows' symbols are tinted as they are made: the desktop
    // turning dark or light tints them again (the rows and the keyboard's focus stay).
    if (event->type() != QEvent::PaletteChange || !cameras_) return;
    const QColor grey = Look::ink(palette(), Look::secondary);
    // The icons are found by object name at any depth below the box, so this name must match the
    // one given in refreshCameras.
    for (QLabel* icon : cameras_->findChildren<QLabel*>(QStringLiteral("cameraIcon")))
        icon->setPixmap(Look::tinted(icon->property("symbol").toString(), grey, 12, devicePixelRatioF()));
}

// Redraws the problems, the link to the project of the same date, and the main button in force.
void NewShootSheet::refreshTail() {
    QStringList problems;
    // An empty name is left off the list, since the field itself shows that it is empty.
    for (const NewShoot::PlanProblem& p : shownProblems())
        if (!NewShootDraft::emptyName(p)) problems << p.sentence;
    // The rows are built anew only when the sentences or their order change, so a refresh caused
    // by typing does not replace equal rows.
    if (problems != problemsShown_) {
        problemsShown_ = problems;
        emptyLayout(problems_);
        for (const QString& p : problems) problems_->addWidget(SheetParts::problemRow(p, this));
    }
    // The plan shown may belong to an earlier state of the form: good enough to preview, but
    // Create also compares its key with planKey(). It further needs a plan that can be created, a
    // typed client where the layout has one, and no creation already running. The client is tested
    // separately because a plan can be shown with the client still a placeholder.
    const Planned* p = shownPlan();
    // Adding to an existing project is offered only online, with a card to take files from and a
    // plan that found a shoot of the same date.
    const bool same = !offline() && p && p->plan.sameDateShoot && card_;
    addInstead_->setVisible(same);
    if (same) addInstead_->setText(Texts::titleText(ShootTexts::addInstead(ShootTexts::lastPiece(*p->plan.sameDateShoot))));
    const FolderTemplate t = layout();
    keepButton_->setVisible(offline());
    createButton_->setVisible(!offline());
    if (offline()) {
        keepButton_->setText(Texts::titleText(ShootTexts::plugInToCreate(DriveList::shownName(*target()))));
        // Keeping for later has its own test, keepable(), and does not depend on the conditions
        // for Create.
        keepButton_->setEnabled(keepable());
    }
    // Only a plan of what the form shows now may be created.
    createButton_->setEnabled(!creating_ && p && p->key == planKey() && p->plan.canCreate() && !draft_.clientMissing(t));
}
