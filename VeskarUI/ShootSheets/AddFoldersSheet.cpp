/*
 * Builds a fixed sheet from one offer of missing folders: the heading, the place, the project's
 * tree with its missing folders, and two buttons. The constructor reads the offer once and keeps
 * no copy, so a changed offer needs a new sheet, which a caller can detect by comparing shownKey
 * values. Both buttons hand over to the model's shoot forms, and the sheet neither makes folders
 * nor closes itself.
 */
#include "VeskarUI/ShootSheets/AddFoldersSheet.h"
#include "VeskarModel/Drives/DriveList.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/SheetBox.h"
#include "VeskarUI/ShootSheets/SheetParts.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QLabel>
#include <QVBoxLayout>

// Lists the project first, then the folders between it and the first missing one, then the missing
// ones. With the project "J/Film" and "J/Film/Footage/Day 1" to create, the rows are "J/Film",
// "J/Film/Footage" and "J/Film/Footage/Day 1", of which only the last is marked as not existing.
std::vector<FolderTree::Line> AddFoldersSheet::treeLines(const AppModel::AddFolders& pending) {
    const AddToShoot::MissingFolders& m = pending.missing;
    QStringList paths{m.shoot};
    QString start = m.create.isEmpty() ? m.shoot : ShootTexts::parentPath(m.create.front());
    QStringList between;
    // Climbs towards the project and stops once the path is no longer than the project's own.
    // Prepending turns the climb into top-down order. With nothing to create, start is the project
    // itself and the loop does not run.
    while (start.size() > m.shoot.size()) {
        between.prepend(start);
        start = ShootTexts::parentPath(start);
    }
    paths << between << m.create;
    std::vector<FolderTree::Line> out;
    for (const QString& p : paths) {
        FolderTree::Line l;
        l.path = p;
        l.exists = !m.create.contains(p);
        l.bold = p == m.shoot;
        if (p == m.destination) l.files = pending.files;
        out.push_back(l);
    }
    return out;
}

QString AddFoldersSheet::shownKey(const AppModel::AddFolders& pending) {
    const AddToShoot::MissingFolders& m = pending.missing;
    QStringList parts{pending.id(), m.shoot, QString::number(pending.files)};
    // The folders go last because their number varies, and the NUL between the parts cannot occur
    // in a folder name, so different lists do not join into the same key.
    parts << m.create;
    return parts.join(QChar(0));
}

AddFoldersSheet::AddFoldersSheet(AppModel& model, const AppModel::AddFolders& pending, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("addFoldersSheet"));
    setFixedWidth(460);
    const AddToShoot::MissingFolders& m = pending.missing;
    const QString label = m.label(), shoot = m.shootName();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    header->addWidget(SheetParts::heading(ShootTexts::addFoldersHeading(label, shoot), this));
    const std::optional<DriveRecord> target = model_.target(pending.card);
    QStringList place{target ? DriveList::shownName(*target) : ShootTexts::workingDrive};
    place << m.shoot.split(u'/', Qt::SkipEmptyParts);
    QLabel* where = SheetParts::note(ShootTexts::pathWords(place), 11, this);
    where->setObjectName(QStringLiteral("placeLine"));
    header->addWidget(where);
    column->addLayout(header);
    QLabel* explained = SheetParts::body(ShootTexts::addFoldersExplained(label, shoot), this);
    explained->setObjectName(QStringLiteral("explained"));
    column->addWidget(explained);
    auto* box = new SheetBox(110, true, this);
    box->content()->setFont(Look::font(11));
    auto* tree = new FolderTree(box->content());
    tree->setLines(ShootTexts::parentPath(m.shoot), treeLines(pending));
    box->column()->addWidget(tree);
    column->addWidget(box);
    QLabel* note = SheetParts::note(ShootTexts::emptyFoldersNote(size_t(m.create.size())), 10, this);
    note->setObjectName(QStringLiteral("note"));
    column->addWidget(note);
    KitButton* cancel = SheetParts::cancelButton(this);
    KitButton* create = SheetParts::mainButton(ShootTexts::createLabel(label), this);
    connect(cancel, &QAbstractButton::clicked, this, [this] { model_.shootForms().closeShootForms(); });
    // No offer is passed along: the model confirms the one it holds itself, which is why the sheet
    // on screen has to match it.
    connect(create, &QAbstractButton::clicked, this, [this] { model_.shootForms().confirmAddFolders(); });
    column->addLayout(SheetParts::buttonRow({}, {cancel, create}));
}
