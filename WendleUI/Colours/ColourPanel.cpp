#include "WendleUI/Colours/ColourPanel.h"

#include "WendleCore/Board/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QTimer>

namespace wendle {

ColourPanel& ColourPanel::shared() {
    // Kept for the life of the process, like the panel it holds.
    static ColourPanel* panel = new ColourPanel;
    return *panel;
}

ColourPanel::ByKeyboard::ByKeyboard(bool keyboard) : before_(shared().byKeyboard_) { shared().byKeyboard_ = keyboard; }

ColourPanel::ByKeyboard::~ByKeyboard() { shared().byKeyboard_ = before_; }

QColorDialog* ColourPanel::dialog() {
    if (dialog_) return dialog_;
    dialog_ = new QColorDialog;
    dialog_->setObjectName(QStringLiteral("colourPanel"));
    dialog_->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    dialog_->setWindowFlag(Qt::Tool);
    dialog_->setAttribute(Qt::WA_ShowWithoutActivating);
    connect(dialog_, &QColorDialog::currentColorChanged, this, &ColourPanel::changed);
    dialog_->installEventFilter(this);
    for (QWidget* part : dialog_->findChildren<QWidget*>()) part->installEventFilter(this);
    return dialog_;
}

void ColourPanel::open(ColourRequest request) {
    QColorDialog* panel = dialog();
    change_ = nullptr;
    target_ = request.target;
    panel->setWindowTitle(request.title);
    // No colour starts from white, as an unfilled card does, never from the
    // colour the panel showed for something else.
    const std::optional<Palette::Rgb> rgb = request.colour ? Palette::rgb(*request.colour) : std::nullopt;
    panel->setCurrentColor(rgb ? QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b)) : QColor(Qt::white));
    noColourYet_ = !rgb;
    change_ = std::move(request.change);
    // Where Esc gives the keyboard back, once the panel has it.
    QWidget* had = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!had || had->window() != panel) {
        returnTo_ = had;
        returnWindow_ = had ? had->window() : nullptr;
    }
    panel->show();
    panel->raise();
    if (byKeyboard_) takeKeyboard();
}

void ColourPanel::takeKeyboard() {
    dialog_->activateWindow();
    // Each opening starts on the first control, as the dialog's Tab order has it.
    for (QWidget* part = dialog_->nextInFocusChain(); part && part != dialog_; part = part->nextInFocusChain()) {
        if ((part->focusPolicy() & Qt::TabFocus) && part->isVisibleTo(dialog_) && part->isEnabled()) {
            part->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ColourPanel::giveKeyboardBack() {
    QWidget* window = returnTo_ && returnTo_->isVisible() ? returnTo_->window() : returnWindow_.data();
    if (!window || !window->isVisible()) return;
    window->activateWindow();
    if (returnTo_ && returnTo_->isVisible() && window->focusWidget() != returnTo_)
        returnTo_->setFocus(Qt::ActiveWindowFocusReason);
}

void ColourPanel::close(const QString& target) {
    QTimer::singleShot(0, &shared(), [target] {
        ColourPanel& panel = shared();
        if (!panel.target_ || *panel.target_ != target) return;
        panel.change_ = nullptr;
        panel.target_.reset();
        if (panel.dialog_) panel.dialog_->hide();
    });
}

// Esc, the window's close or a close() while the panel holds the keyboard
// (the keyboard's opening gave it, or a click in the panel) gives it back,
// once the panel is hidden, so that the window system's own hand-over comes
// first. The panel gives the keyboard up as it hides, before its hide event.
void ColourPanel::followKeyboard(QEvent::Type type) {
    switch (type) {
    case QEvent::WindowActivate:
        holdsKeyboard_ = true;
        break;
    case QEvent::WindowDeactivate:
        if (!dialog_->testAttribute(Qt::WA_WState_Hidden)) holdsKeyboard_ = false;
        break;
    case QEvent::Hide:
        if (holdsKeyboard_) QTimer::singleShot(0, this, &ColourPanel::giveKeyboardBack);
        holdsKeyboard_ = false;
        break;
    default:
        break;
    }
}

bool ColourPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dialog_) followKeyboard(event->type());
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    // The panel's buttons (a custom colour kept, the screen picker) choose no colour.
    const bool chosen = (event->type() == QEvent::MouseButtonRelease && !qobject_cast<QAbstractButton*>(watched)) ||
                        (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter));
    // After the dialog has taken the click or key.
    if (chosen && noColourYet_) QTimer::singleShot(0, this, &ColourPanel::chooseWhiteWhenUnchanged);
    return QObject::eventFilter(watched, event);
}

void ColourPanel::chooseWhiteWhenUnchanged() {
    if (!noColourYet_ || !change_ || !dialog_ || !dialog_->isVisible()) return;
    if (dialog_->currentColor().toRgb() != QColor(Qt::white)) return;
    changed(QColor(Qt::white));
}

void ColourPanel::changed(const QColor& colour) {
    if (!colour.isValid() || !change_) return;
    noColourYet_ = false;
    const QColor rgb = colour.toRgb();
    if (!rgb.isValid()) return;
    // The listener may open the panel anew: call a copy.
    const auto change = change_;
    change(Palette::hex(rgb.redF(), rgb.greenF(), rgb.blueF()));
}

}  // namespace wendle
