#pragma once
#include "VeskarUI/Setup/WizardTexts.h"

#include <QAbstractButton>

// One page of the steps bar: a badge (the page's number, or a check mark once
// done) and the page's title on a capsule that is blue for the current page.
class StepButton : public QAbstractButton {
    Q_OBJECT
public:
    StepButton(WizardTexts::Page page, QWidget* parent = nullptr);
    WizardTexts::Page page() const { return page_; }
    void setItem(const WizardTexts::StepItem& item);
    const WizardTexts::StepItem& item() const { return item_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont titleFont() const;

    WizardTexts::Page page_;
    WizardTexts::StepItem item_;
};
