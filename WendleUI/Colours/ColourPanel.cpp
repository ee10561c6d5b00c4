#include "WendleUI/Colours/ColourPanel.h"

#include "WendleCore/Board/Palette.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QKeyEvent>
#include <QTimer>

namespace wendle {

ColourPanel& ColourPanel::shared() {
    // Kept for the life of the process, like the panel it holds.
    static ColourPanel* panel = new ColourPanel;
    return *panel;
}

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
    panel->show();
    panel->raise();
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

bool ColourPanel::eventFilter(QObject* watched, QEvent* event) {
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
