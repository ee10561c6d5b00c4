#include "VeskarUI/ShootSheets/SheetParts.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

namespace SheetParts {

namespace {
// Clicks the content's shown, enabled button of that name; false without one.
bool press(QWidget* content, const QString& name) {
    for (QAbstractButton* b : content->findChildren<QAbstractButton*>()) {
        // A main button may go by another name (the new-project form's offline one does).
        const bool named = b->objectName() == name || (name == QLatin1String("mainButton") && b->property(mainMark).toBool());
        if (named && b->isVisibleTo(content) && b->isEnabled()) {
            b->click();
            return true;
        }
    }
    return false;
}

// Wraps at words, and inside a word longer than the line (a name typed
// without spaces), so the whole text reads within the sheet.
QLabel* wrapped(const QString& text, const QFont& font, double opacity, QWidget* parent) {
    QLabel* l = wrappingLabel(text, font, opacity, parent);
    // Inside a button a label would draw in the button's text colour.
    l->setForegroundRole(QPalette::WindowText);
    // It takes the sheet's width and wraps to it: its one-line width asks
    // for no more room (the sheet would be laid out for a width it never has).
    QSizePolicy policy = l->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    l->setSizePolicy(policy);
    return l;
}
}  // namespace

QLabel* heading(const QString& text, QWidget* parent) {
    QLabel* l = wrapped(text, Look::font(13, QFont::DemiBold), 1.0, parent);
    l->setObjectName(QStringLiteral("heading"));
    return l;
}

QLabel* body(const QString& text, QWidget* parent) { return wrapped(text, Look::font(11), 1.0, parent); }

QLabel* note(const QString& text, double px, QWidget* parent) {
    return wrapped(text, Look::font(px), Look::secondary, parent);
}

QLabel* sectionHeading(const QString& text, QWidget* parent) {
    return plainLabel(text, Look::font(11, QFont::Medium), 1.0, parent);
}

void colour(QLabel* label, const QColor& c) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, c);
    label->setPalette(pal);
}

void blue(QLabel* label) { InkFollower::follow(label, [](const QPalette& p) { return Look::systemBlue(p); }); }

QWidget* problemRow(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("problem"));
    row->setAccessibleName(text);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(5);
    auto* icon = new QLabel(row);
    icon->setPixmap(Look::tinted(QStringLiteral("exclamationmark.triangle.fill"), Look::statusRed(), 11,
                                 row->devicePixelRatioF()));
    h->addWidget(icon, 0, Qt::AlignTop);
    QLabel* t = body(text, row);
    t->setObjectName(QStringLiteral("problemText"));
    // Its first line level with the symbol, however much room the row is given.
    t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    colour(t, Look::statusRed());
    h->addWidget(t, 1);
    return row;
}

KitButton* cancelButton(QWidget* parent) {
    auto* b = new KitButton(KitButton::Kind::secondary, ShootTexts::cancel, parent);
    b->setObjectName(QStringLiteral("cancelButton"));
    return b;
}

KitButton* mainButton(const QString& text, QWidget* parent) {
    auto* b = new KitButton(KitButton::Kind::primary, text, parent);
    b->setObjectName(QStringLiteral("mainButton"));
    b->setProperty(mainMark, true);
    // Its title may name the user's folders: it gives way before the row runs off the sheet.
    b->setShrinks(true);
    return b;
}

void pressForReturn(QWidget* content) {
    if (QAbstractButton* focused = focusedButton(content)) {
        if (focused->isEnabled()) focused->click();
        return;
    }
    press(content, QStringLiteral("mainButton"));
}

bool pressCancel(QWidget* content) { return press(content, QStringLiteral("cancelButton")); }

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> leading, std::initializer_list<QWidget*> trailing) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (QWidget* w : leading) row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : trailing) row->addWidget(w);
    return row;
}

}  // namespace SheetParts
