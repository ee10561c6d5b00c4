/*
 * Holds the popover's state and at most one postponed pop-up, reaching the rest of the program
 * through optional callbacks. Setters store first and signal afterwards, so listeners read the new
 * value.
 */
#include "VeskarModel/Popover.h"

#include <QThread>

#include <utility>

Popover::Popover(Links links, QObject* parent) : QObject(parent), links_(std::move(links)) {}

bool Popover::shown() const {
    onThread();
    return shown_;
}

void Popover::setShown(bool shown) {
    onThread();
    shown_ = shown;
    // Runs before the signal, with shown() already true.
    if (shown && links_.opened) links_.opened();
    emit changed(Part::shown);
}

auto Popover::focus() const -> const std::optional<QString>& {
    onThread();
    return focus_;
}

void Popover::setFocus(std::optional<QString> card) {
    onThread();
    focus_ = std::move(card);
    emit changed(Part::focus);
}

auto Popover::form() const -> const std::optional<Form>& {
    onThread();
    return form_;
}

void Popover::setForm(std::optional<Form> form) {
    onThread();
    form_ = std::move(form);
    // The form is stored first, so listeners to the focus signal already see it; the form's own
    // signal follows.
    if (form_) setFocus(form_->card);
    emit changed(Part::form);
}

void Popover::popUpOrHold(const QString& key) {
    onThread();
    if (!holding()) {
        if (links_.popUp) links_.popUp(key);
        return;
    }
    // A later request replaces the earlier one.
    held_ = key;
}

auto Popover::held() const -> const std::optional<QString>& {
    onThread();
    return held_;
}

void Popover::releaseHeld() {
    onThread();
    if (holding() || !held_) return;
    const QString key = *held_;
    // Cleared before the callbacks run, so a nested call finds nothing to release. A key no longer
    // wanted is dropped for good.
    held_.reset();
    if (links_.stillWants && links_.stillWants(key) && links_.popUp) links_.popUp(key);
}

void Popover::forgetHeld() {
    onThread();
    held_.reset();
}

bool Popover::holding() const { return links_.holding && links_.holding(); }

void Popover::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "Popover", "used off the thread that owns it");
}
