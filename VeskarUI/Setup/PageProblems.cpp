/*
 * Keeps a column of notes in step with a list of problems, rebuilding it only when the list
 * differs from the one shown.
 */
#include "VeskarUI/Setup/PageProblems.h"

#include "VeskarUI/Kit/SetupNote.h"

#include <QVBoxLayout>

PageProblems::PageProblems(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("pageProblems"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    hide();
}

void PageProblems::setProblems(const QStringList& problems) {
    if (problems == problems_) return;
    problems_ = problems;
    // findChildren hands back its own list, so notes can go while it is walked; a deleted note
    // leaves the layout too.
    for (SetupNote* note : findChildren<SetupNote*>(Qt::FindDirectChildrenOnly)) delete note;
    for (const QString& problem : problems) {
        auto* note = new SetupNote(SetupNote::Tone::amber, problem, this);
        column_->addWidget(note);
        note->show();
    }
    setVisible(!problems.isEmpty());
}
