/*
 * Lays out one row in its constructor: a line with icon, name, folder picker and file count, and
 * under it either a question with two answer buttons or a line giving the reason. The row keeps no
 * choice of its own. The picker and the answer buttons both report through `choose`, with the
 * assignment's key and a folder. What is shown comes from the plan and choices passed in, so a
 * later change to either does not reach a row already built.
 */
#include "VeskarUI/ShootSheets/CameraRow.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/ElidingComboBox.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SmallButton.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/ShootSheets/AddToShootLines.h"
#include "VeskarUI/ShootSheets/SheetParts.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CameraRow::CameraRow(const AddToShoot::Assignment& a, bool photo, const AddToShoot::Plan& plan,
                     const std::optional<AddToShoot::Plan>& defaultPlan, const std::map<QString, QString>& choices,
                     Choose choose, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cameraRow"));
    setProperty("key", a.key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    // Photo is tested first, so photos from a drone body get "photo"; "airplane" is left for a
    // drone's clips.
    const QString symbol = photo ? QStringLiteral("photo") : a.body.isDrone() ? QStringLiteral("airplane") : QStringLiteral("video");
    auto* icon = new SymbolLabel(symbol, [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 12, this);
    icon->setObjectName(QStringLiteral("cameraIcon"));
    icon->setProperty("symbol", symbol);
    icon->setFixedWidth(14);
    top->addWidget(icon);
    // A body's or folder's name longer than the row ends in "…" and is read whole from its tip.
    LineLimitedLabel* body = limitedLabel(1, Look::font(11, QFont::Medium), 1.0, this);
    body->setText(a.body.label());
    top->addWidget(body);
    top->addWidget(plainLabel(ShootTexts::arrow, Look::font(11), Look::secondary, this));
    auto* pick = new ElidingComboBox(this);
    pick->setObjectName(QStringLiteral("cameraFolder"));
    pick->setAccessibleName(a.body.label());
    const QStringList& existing = photo ? plan.existingPhotoCameras : plan.existingCameras;
    const QStringList options = AddToShootLines::folderOptions(a, photo, plan, defaultPlan);
    // The bare folder name travels as item data, because the text shown is made for reading and
    // depends on whether the folder exists.
    for (const QString& o : options) pick->addItem(ShootTexts::newFolderEntry(o, existing.contains(o)), o);
    // A chosen folder missing from the options gives index -1, which leaves the picker with
    // nothing selected.
    pick->setCurrentIndex(int(options.indexOf(AddToShootLines::chosenFolder(a, choices))));
    // `activated` comes from the user's pick and not from setCurrentIndex, so filling the picker
    // reports no choice. The key is copied, as `a` is a reference that may be gone by then.
    connect(pick, &QComboBox::activated, this, [pick, choose, key = a.key](int i) { choose(key, pick->itemData(i).toString()); });
    top->addWidget(pick);
    QLabel* count = plainLabel(ShootTexts::count(a.files.size(), photo ? QStringLiteral("photo") : QStringLiteral("clip")),
                               Look::font(10), Look::secondary, this);
    count->setObjectName(QStringLiteral("fileCount"));
    top->addWidget(count);
    top->addStretch(1);
    column->addLayout(top);

    auto* below = new QVBoxLayout;
    // 20 is the icon's width of 14 plus the spacing of 6, so these lines start under the body's
    // name.
    below->setContentsMargins(20, 0, 0, 0);
    below->setSpacing(4);
    // The buttons read alternatives 0 and 1, so a question with one or three alternatives falls
    // through to the reason line.
    if (a.question && a.alternatives.size() == 2) {
        QLabel* q = SheetParts::note(*a.question, 10, this);
        q->setObjectName(QStringLiteral("question"));
        SheetParts::colour(q, QColor(255, 149, 0));
        below->addWidget(q);
        auto* answers = new QHBoxLayout;
        answers->setSpacing(6);
        auto* same = new SmallButton(Texts::titleText(ShootTexts::sameCamera(a.alternatives[0])), false, this);
        same->setObjectName(QStringLiteral("sameCamera"));
        auto* other = new SmallButton(Texts::titleText(ShootTexts::differentCamera(a.alternatives[1])), false, this);
        other->setObjectName(QStringLiteral("differentCamera"));
        // Order carries the meaning: the first alternative is the same-camera folder, the second
        // the different-camera one.
        connect(same, &QAbstractButton::clicked, this, [choose, a] { choose(a.key, a.alternatives[0]); });
        connect(other, &QAbstractButton::clicked, this, [choose, a] { choose(a.key, a.alternatives[1]); });
        answers->addWidget(same);
        answers->addWidget(other);
        answers->addStretch(1);
        below->addLayout(answers);
    } else {
        QLabel* reason = SheetParts::note(ShootTexts::reasonLine(a.reason, a.isNew, a.folder), 10, this);
        reason->setObjectName(QStringLiteral("reason"));
        if (a.isNew) SheetParts::blue(reason);
        below->addWidget(reason);
    }
    column->addLayout(below);
}
