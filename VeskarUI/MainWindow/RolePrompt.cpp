#include "VeskarUI/MainWindow/RolePrompt.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/FlowRow.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QLabel* wrapping(QLabel* label) {
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

}  // namespace

RolePrompt::RolePrompt(AppModel& model, const AppModel::PendingDrive& pending, bool compact, QWidget* parent)
    : QWidget(parent), model_(model), pending_(pending) {
    setObjectName(QStringLiteral("rolePrompt"));
    const bool card = pending.looksLikeCard;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact ? 8 : 12);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    // The symbol follows the appearance, as the texts do.
    auto* icon = new SymbolLabel(card ? QStringLiteral("sdcard") : QStringLiteral("externaldrive"),
                                 [](const QPalette& p) { return Look::ink(p, Look::secondary); }, compact ? 18 : 22, this);
    icon->setObjectName(QStringLiteral("roleIcon"));
    icon->setProperty("symbol", icon->symbol());
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A name of one long word breaks where the width runs out, not past the
    // edge; a name too long for three lines ends in "…" and is given whole as the tip.
    LineLimitedLabel* title = limitedLabel(3, Look::font(13, QFont::DemiBold), 1.0, this);
    title->setText((card ? QStringLiteral("New card? ") : QStringLiteral("New drive: ")) + pending.name);
    title->setObjectName(QStringLiteral("roleTitle"));
    texts->addWidget(title);
    // The lines under the title go on to further lines rather than running off the sheet's fixed width.
    QLabel* detail = wrapping(plainLabel(pending.detail(), Look::font(12), Look::secondary, this));
    detail->setObjectName(QStringLiteral("roleDetail"));
    texts->addWidget(detail);
    if (pending.cardHint) {
        QLabel* hint = wrapping(plainLabel(*pending.cardHint, Look::font(12), Look::secondary, this));
        hint->setObjectName(QStringLiteral("roleHint"));
        texts->addWidget(hint);
    }
    texts->addSpacing(2);
    QLabel* question = plainLabel(card ? QStringLiteral("Is it a camera card or a drive?") : QStringLiteral("What's this drive for?"),
                                  Look::font(12), 1.0, this);
    question->setObjectName(QStringLiteral("roleQuestion"));
    texts->addWidget(question);
    if (pending.model && !compact) {
        QLabel* hardware = wrapping(plainLabel(*pending.model, Look::font(11), Look::tertiary, this));
        hardware->setObjectName(QStringLiteral("roleModel"));
        texts->addWidget(hardware);
    }
    top->addLayout(texts, 1);
    column->addLayout(top);

    // The answers stand side by side and go on in a second row where the width
    // runs out, each whole (the compact form is narrower than the four).
    auto* buttons = new FlowRow;
    buttons->setSpacing(8);
    struct Answer {
        const char* text;
        DriveRole role;
    };
    const std::vector<Answer> order =
        card ? std::vector<Answer>{{"Camera card", DriveRole::card}, {"Working drive", DriveRole::working},
                                   {"Backup drive", DriveRole::backup}, {"Ignore", DriveRole::ignore}}
             : std::vector<Answer>{{"Working drive", DriveRole::working}, {"Camera card", DriveRole::card},
                                   {"Backup drive", DriveRole::backup}, {"Ignore", DriveRole::ignore}};
    KitButton* primary = nullptr;
    QPointer<AppModel> m(&model_);
    for (const Answer& a : order) {
        const bool isPrimary = a.role == pending.suggestion;
        auto* b = new KitButton(isPrimary ? KitButton::Kind::primary : KitButton::Kind::secondary,
                                QString::fromUtf8(a.text), this);
        b->setObjectName(QStringLiteral("role-") + DriveRoles::text(a.role));
        const DriveRole role = a.role;
        const AppModel::PendingDrive drive = pending_;
        connect(b, &QAbstractButton::clicked, this, [m, role, drive] {
            if (m) m->roleKeeping().assign(role, drive);
        });
        if (isPrimary) primary = b;
        answers_ << b;
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    // Return, or the keypad's Enter, picks the answer the user tabbed to, else the suggested one.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, this, [this, primary] {
            QAbstractButton* answer = focusedButton(this);
            if (!answer) answer = primary;
            if (answer && answer->isEnabled()) answer->click();
        });
    }

    QLabel* explain = wrapping(plainLabel(
        QStringLiteral("A card is only ever read. A working drive is where your footage lives — the one place Veskar "
                       "adds folders and checked copies, after you click. It never renames, moves or deletes anything. "
                       "Change this later in Settings."),
        Look::font(11), Look::secondary, this));
    explain->setObjectName(QStringLiteral("roleExplanation"));
    column->addWidget(explain);
}

RolePromptSheet::RolePromptSheet(AppModel& model, const AppModel::PendingDrive& pending, QWidget* parent)
    : QDialog(parent), prompt_(new RolePrompt(model, pending, false, this)) {
    setObjectName(QStringLiteral("rolePromptSheet"));
    setAccessibleName(QStringLiteral("New drive"));
    setWindowTitle(Look::plainTitle(pending.name));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->addWidget(prompt_);
    setFixedWidth(400);
    // A window is sized by its hint, which leaves out wrapped lines: its height is the one its width needs.
    setFixedHeight(heightForWidth(400));
    // Return belongs to the prompt's own shortcut; no button is a dialog default.
    for (KitButton* b : prompt_->answers()) b->setFocusPolicy(Qt::TabFocus);
}
