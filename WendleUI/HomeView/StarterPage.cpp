/*
 * Builds a centred column with the three ways to start a board and connects each to the model, all
 * in the constructor. A dropped video and one chosen by clicking both end in homeDrop(); the first
 * choice only hands the model a fresh draft, and the third creates a board at once.
 */
#include "WendleUI/HomeView/StarterPage.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/HomeView/HomeDrop.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/StarterChoice.h"
#include "WendleUI/Small/MovieChooser.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/Wordmark.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wendle {

StarterPage::StarterPage(WendleModel& model, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("starterPage"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    // This stretch and the one at the end share the spare height, which keeps the column in the
    // middle.
    column->addStretch(1);
    column->addWidget(new Wordmark(34, Planning::systemBlue(palette()), this), 0, Qt::AlignHCenter);
    column->addSpacing(18);
    column->addWidget(new PlanningLabel(HomeWords::yourFirstBoard(), planningFont(30, QFont::ExtraBold, -1.2),
                                        Planning::ink(), this),
                      0, Qt::AlignHCenter);
    column->addWidget(new PlanningLabel(HomeWords::starterLead(), planningFont(13), Planning::inkSoft(), this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(22);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch(1);
    const StarterChoice::Facts facts[] = {
        {QStringLiteral("rectangle.3.group"), HomeWords::pickLayout(), HomeWords::pickLayoutLine()},
        {QStringLiteral("film"), HomeWords::dropHeroVideo(), HomeWords::dropHeroVideoLine()},
        {QStringLiteral("square.dashed"), HomeWords::blankBoard(), HomeWords::blankBoardLine()},
    };
    // The index ties each card to its words above and its connection below, so all three must keep
    // the same order.
    for (int i = 0; i < 3; ++i) {
        choices_[i] = new StarterChoice(facts[i], this);
        row->addWidget(choices_[i]);
    }
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);

    // The closures keep this bare pointer, so the model must outlive the page.
    WendleModel* m = &model;
    connect(choices_[0], &QAbstractButton::clicked, this, [m] { m->layouts().setNewProject(NewProjectDraft{}); });
    choices_[1]->takeDrops([m](const QList<QUrl>& urls) { return homeDrop(*m, urls); });
    connect(choices_[1], &QAbstractButton::clicked, this, [this, m] {
        // chooseMovie_ is looked up at the click, so setMovieChooser() works after construction.
        const QString movie = chooseMovie_ ? chooseMovie_() : MovieChooser::ask(window(), MovieChooser::heroMessage());
        if (!movie.isEmpty()) homeDrop(*m, {QUrl::fromLocalFile(movie)});
    });
    connect(choices_[2], &QAbstractButton::clicked, this,
            [m] { m->createBoard(QString(), QString(), LayoutKind::blank); });
}

}  // namespace wendle
