/*
 * Makes one checkable button per title in an exclusive group, which switches the others off when
 * one goes on. chosen() follows clicks, not changes of state, so setCurrent() can show the model's
 * answer without sending it back.
 */
#include "VeskarUI/Setup/Segments.h"

#include "VeskarUI/Kit/Look.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

Segments::Segments(const QStringList& titles, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("segments"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setText(titles[i]);
        b->setAccessibleName(titles[i]);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setFont(Look::font(12.5));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        group->addButton(b, static_cast<int>(i));
        row->addWidget(b);
        buttons_.push_back(b);
        connect(b, &QToolButton::clicked, this, [this, i] { emit chosen(static_cast<int>(i)); });
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Segments::setCurrent(int index) {
    // An index outside the row, such as -1, is ignored and leaves the current segment on.
    if (index >= 0 && index < static_cast<int>(buttons_.size())) buttons_[static_cast<size_t>(index)]->setChecked(true);
}

int Segments::current() const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isChecked()) return static_cast<int>(i);
    }
    // The constructor checks no button, so this is the answer until the first setCurrent() or
    // click, and also for an empty row.
    return -1;
}
