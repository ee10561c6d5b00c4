/*
 * Builds the page that names a footage folder, places it in Pictures or on the Desktop and starts
 * its creation, and keeps the page matching the model. Input goes one way: typing and clicks write
 * to computerFolders(), and refresh() then calls the show methods, which read the values back into
 * the widgets. showName() does most of the work, since the line under the field, its tip, the
 * field's edge and the state of "Create folder" all follow from the name and its problem. Focus,
 * width and palette changes lead to it as well, because each of them alters how that part is
 * drawn.
 */
#include "VeskarUI/Intro/ComputerFolderStep.h"
#include "VeskarModel/Setup/IntroFlow.h"

#include "Common/PlatformWords.h"
#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroTexts.h"
#include "VeskarUI/Intro/StepDots.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/Panel.h"
#include "VeskarUI/Kit/PickRow.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupError.h"
#include "VeskarUI/Kit/SetupHeading.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using ComputerPlace = ComputerFolders::Place;

// Keeps the alpha, which QColor::name() would drop by default; the inks used here may be partly
// transparent. Opaque pure red becomes "rgba(255, 0, 0, 1)".
QString cssColour(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// A place card: the mark, the folder symbol and title, the badge line (a
// space when there is no badge, so both cards line up) and the detail.
PickRow* makePlaceCard(const QString& title, const QString& badge, const QString& detail, QWidget* parent) {
    auto* card = new PickRow(PickRow::Mark::leading, 9, parent);
    card->setAccessibleName(title);
    // The left margin adds up to 36 against 10 on the other sides, which keeps the words clear of
    // the leading mark.
    card->body()->setContentsMargins(10 + 16 + 10, 10, 10, 10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    auto* folder = new SymbolLabel(QStringLiteral("folder.fill"), [](const QPalette& p) { return Look::systemBlue(p); }, 13, card);
    titleRow->addWidget(folder);
    titleRow->addWidget(plainLabel(title, Look::font(13.5, QFont::DemiBold), 1.0, card));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    texts->addWidget(inkLabel(badge, Look::font(11, QFont::DemiBold), Look::systemBlue, card));
    texts->addWidget(inkLabel(detail, Look::font(12), Look::secondary, card));
    texts->addStretch(1);
    card->body()->addLayout(texts, 1);
    return card;
}

}  // namespace

// `fromIntro` chooses between the step dots with "Back" and a plain "Cancel". The rest of the page
// is the same in both cases.
ComputerFolderStep::ComputerFolderStep(AppModel& model, bool fromIntro, QWidget* parent)
    : IntroPage(parent), model_(model) {
    setObjectName(QStringLiteral("computerFolderStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new SetupHeading(QStringLiteral("Name your folder"),
                                       QStringLiteral("Your footage goes in here, sorted into a folder for each client and "
                                                      "project. Call it anything you like."),
                                       this));

    auto* nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(6);
    // Typed text goes straight to the model, which judges the name and works out the path.
    // showName() reads all of it back.
    name_ = new NameField(model_.computerFolders().computerName(), 520, [this](const QString& typed) { model_.computerFolders().setComputerName(typed); }, this);
    name_->setObjectName(QStringLiteral("folderName"));
    name_->setFont(Look::font(20, QFont::DemiBold));
    name_->setFixedHeight(48);
    name_->setMinimumWidth(0);
    name_->setMaximumWidth(QWIDGETSIZE_MAX);
    name_->installEventFilter(this);
    // Return works in the field even while "Create folder" is disabled, so it goes through
    // tryCreate(), which looks for a problem first. The button can call the model directly because
    // showName() disables it while there is one.
    connect(name_, &QLineEdit::returnPressed, this, [this] { tryCreate(); });
    nameBlock->addWidget(name_);
    under_ = new QLabel(this);
    under_->setObjectName(QStringLiteral("underLine"));
    under_->setFont(Look::font(12.5));
    under_->setFixedHeight(17);
    // The text is read as HTML, so whatever showName() puts in from the name or the path has to be
    // escaped.
    under_->setTextFormat(Qt::RichText);
    // Its text is cut to the width the page gives it, never widening the page.
    under_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    under_->installEventFilter(this);
    nameBlock->addWidget(under_);
    column->addLayout(nameBlock);

    column->addWidget(plainLabel(QStringLiteral("Where should it go?"), Look::font(12, QFont::DemiBold), Look::secondary, this));
    auto* places = new QHBoxLayout;
    places->setSpacing(8);
    pictures_ = makePlaceCard(QStringLiteral("Pictures"), QStringLiteral("Recommended"),
                              QStringLiteral("Next to Desktop and Documents."), this);
    pictures_->setObjectName(QStringLiteral("picturesCard"));
    desktop_ = makePlaceCard(QStringLiteral("Desktop"), QStringLiteral(" "), QStringLiteral("Easy to find."), this);
    desktop_->setObjectName(QStringLiteral("desktopCard"));
    // A click just sets the place in the model. The mark moves when refresh() hears of
    // computerPlace, so the cards can't show a choice the model doesn't hold.
    connect(pictures_, &QAbstractButton::clicked, this, [this] { model_.computerFolders().setComputerPlace(ComputerPlace::pictures); });
    connect(desktop_, &QAbstractButton::clicked, this, [this] { model_.computerFolders().setComputerPlace(ComputerPlace::desktop); });
    places->addWidget(pictures_, 1);
    places->addWidget(desktop_, 1);
    column->addLayout(places);

    auto* panel = new Panel(this);
    panel->setFixedHeight(96);
    auto* spaceRow = new QHBoxLayout;
    spaceRow->addWidget(plainLabel(QStringLiteral("Space on this ") + PlatformWords::computer, Look::font(12.5, QFont::DemiBold),
                                   1.0, panel));
    spaceRow->addStretch(1);
    space_ = plainLabel(QString(), Look::font(12), Look::secondary, panel);
    space_->setObjectName(QStringLiteral("space"));
    spaceRow->addWidget(space_);
    panel->rows()->addLayout(spaceRow);
    bar_ = new QProgressBar(panel);
    bar_->setObjectName(QStringLiteral("spaceBar"));
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    // The bar counts in thousandths of the disk, finer than whole percents.
    bar_->setRange(0, 1000);
    panel->rows()->addWidget(bar_);
    panel->rows()->addWidget(
        inkLabel(IntroTexts::spaceNote(ComputerFolders::reserve()), Look::font(12), Look::secondary, panel));
    panel->rows()->addStretch(1);
    column->addWidget(panel);
    // Shows the figures the model already has, then asks for new ones. Their arrival is noticed
    // through the introOffered field, which is why refresh() calls showSpace() for it.
    showSpace();
    model_.computerFolders().readComputerSpace();

    auto* existing = new QHBoxLayout;
    existing->setSpacing(4);
    existing->addWidget(plainLabel(QStringLiteral("Already have a folder for your footage?"), Look::font(12.5), Look::secondary, this));
    choose_ = new LinkButton(QStringLiteral("Choose it\u2026"), 12.5, this);
    choose_->setObjectName(QStringLiteral("chooseIt"));
    connect(choose_, &QAbstractButton::clicked, this, [this] { model_.computerFolders().chooseExistingComputerFolder(); });
    existing->addWidget(choose_);
    existing->addStretch(1);
    column->addLayout(existing);
    error_ = new SetupError(this);
    column->addWidget(error_);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    if (fromIntro) buttons->addWidget(new StepDots(3, StepDots::totalFor(model_.introFlow().introLastPages().size()), this));
    buttons->addStretch(1);
    // leave_ stands for either button, so leave() works in both settings; the object name tells
    // them apart.
    if (fromIntro) {
        leave_ = introButton(false, QStringLiteral("Back"), 92, false, [this] { model_.introFlow().introBack(); }, this);
        leave_->setObjectName(QStringLiteral("back"));
    } else {
        leave_ = introButton(false, QStringLiteral("Cancel"), 92, false, [this] { model_.computerFolders().cancelComputerFolderSetup(); }, this);
        leave_->setObjectName(QStringLiteral("cancel"));
        leave_->setCancel(true);
    }
    create_ = introButton(true, QStringLiteral("Create folder"), 132, true, [this] { model_.computerFolders().createComputerFolder(); }, this);
    create_->setObjectName(QStringLiteral("createFolder"));
    buttons->addWidget(leave_);
    buttons->addWidget(create_);
    column->addLayout(buttons);

    // These come last because showName() uses create_ without a check, and refresh() has not yet
    // been told of any field that would fill the widgets.
    showName();
    showPlace();
    error_->setText(model_.computerFolders().computerError());
}

QWidget* ComputerFolderStep::firstFocus() const { return name_; }

PickRow* ComputerFolderStep::placeCard(ComputerFolders::Place place) const {
    // Any place other than the desktop gives the Pictures card.
    return place == ComputerPlace::desktop ? desktop_ : pictures_;
}

void ComputerFolderStep::refresh(AppModel::Field field) {
    using F = AppModel::Field;
    if (field == F::computerName) showName();
    // The place is part of the path in the line under the name, so that line is drawn again along
    // with the cards.
    if (field == F::computerPlace) {
        showPlace();
        showName();
    }
    if (field == F::computerError) error_->setText(model_.computerFolders().computerError());
    if (field == F::introOffered) showSpace();
}

void ComputerFolderStep::showSpace() {
    // Read off this thread: until it lands (or when it cannot be read) the line is empty and the bar hidden.
    if (const std::optional<std::pair<int64_t, int64_t>> room = model_.computerFolders().computerSpace()) {
        space_->setText(IntroTexts::freeOf(room->first, room->second));
        // The pair holds the free and the total bytes, and the bar shows the used share: with 250
        // GB free of 1000 GB it stands at 1000 * 750 / 1000 = 750. A total below 1 would mean
        // dividing by zero, so the bar then gets no value and is hidden.
        if (room->second >= 1)
            bar_->setValue(static_cast<int>(1000.0 * static_cast<double>(room->second - room->first) /
                                            static_cast<double>(room->second)));
        bar_->setVisible(room->second >= 1);
    } else {
        space_->clear();
        bar_->hide();
    }
}

bool ComputerFolderStep::eventFilter(QObject* watched, QEvent* event) {
    // The edge of the field depends on its focus, so gaining and losing it both redraw. The event
    // itself still goes on to the base class and the field.
    if (watched == name_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) showName();
    // The line is cut to its width: drawn again at a new one.
    if (watched == under_ && event->type() == QEvent::Resize && create_) showName();
    return IntroPage::eventFilter(watched, event);
}

// The line under the name and the field's edge are drawn in the palette's
// colours: the desktop turning dark or light draws them again.
void ComputerFolderStep::changeEvent(QEvent* event) {
    // The base class handles the change first. A palette change can arrive while the constructor
    // is still running, when create_ is null and showName() must not run.
    IntroPage::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && create_) showName();
}

// Draws everything that depends on the name: the problem in red if there is one, otherwise the
// path the folder will get. It can be called at any time once create_ exists, and leaves the
// line's text and the style sheet alone when they come out the same.
void ComputerFolderStep::showName() {
    name_->setValue(model_.computerFolders().computerName());
    const std::optional<QString> problem = model_.computerFolders().computerNameProblem();
    const QPalette& pal = palette();
    // The line has room for one line of text: what does not fit ends in "…"
    // (a problem keeps its start and its end) and is read whole from its tip.
    const int room = std::max(0, under_->contentsRect().width() - 2);
    const QFontMetrics plain(under_->font());
    QString line;
    bool cut = false;
    if (problem) {
        // The text is cut first and escaped afterwards. The other way round, "&amp;" would be
        // measured as five characters and could be cut in the middle.
        const QString shown = plain.elidedText(*problem, Qt::ElideMiddle, room);
        cut = shown != *problem;
        line = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(Look::statusRed().name(), shown.toHtmlEscaped());
    } else {
        const QString words = model_.computerFolders().computerPathWords();
        // Asked for with an empty path, the sentence gives the words that stand in front of it.
        // This holds as long as the path comes last in that sentence.
        const QString lead = IntroTexts::willBeMadeAt(QString());
        QFont boldFont = under_->font();
        boldFont.setBold(true);
        // The path is drawn bold, so it is measured with the bold font, and the room is what the
        // plain words leave: with 298 in all and 90 for the lead, 208 remain. Only the path is
        // shortened, and the lead stays whole.
        const QString shown =
            QFontMetrics(boldFont).elidedText(words, Qt::ElideRight, std::max(0, room - plain.horizontalAdvance(lead)));
        cut = shown != words;
        // All three values go into one arg() call. Chained calls would search the text already
        // inserted, and a folder name containing "%3" would be taken for a place marker.
        line = QStringLiteral("<span style=\"color:%1\">%2</span><b>%3</b>")
                   .arg(cssColour(Look::ink(pal, Look::secondary)), lead.toHtmlEscaped(), shown.toHtmlEscaped());
    }
    if (under_->text() != line) under_->setText(line);
    // Screen readers get the full sentence whether or not it was cut. The tip is emptied when
    // everything fits, so an old one doesn't linger.
    const QString whole = problem ? *problem : IntroTexts::willBeMadeAt(model_.computerFolders().computerPathWords());
    under_->setAccessibleName(whole);
    under_->setToolTip(cut ? whole : QString());
    create_->setEnabled(!problem);
    // A problem comes before focus: a field with a bad name keeps its red edge while it is being
    // typed in. Blue marks focus on a good name, and the faint ink is for the rest.
    const QColor edge = problem ? Look::statusRed() : name_->hasFocus() ? Look::systemBlue(pal) : Look::ink(pal, 0.15);
    const QString sheet = QStringLiteral("QLineEdit { border: 1.5px solid %1; border-radius: 10px; padding: 0 14px; "
                                         "background: palette(base); }")
                              .arg(cssColour(edge));
    // Setting a style sheet makes Qt work out the field's style again even if the text is the
    // same, and this method runs at each change of the name, so equal sheets are skipped.
    if (name_->styleSheet() != sheet) name_->setStyleSheet(sheet);
}

void ComputerFolderStep::showPlace() {
    // Both cards are compared with the same model value, so at most one of them is marked.
    pictures_->setPicked(model_.computerFolders().computerPlace() == ComputerPlace::pictures);
    desktop_->setPicked(model_.computerFolders().computerPlace() == ComputerPlace::desktop);
}

void ComputerFolderStep::tryCreate() {
    // Return in the field checks the name again: nothing is made while it has a problem.
    if (!model_.computerFolders().computerNameProblem()) model_.computerFolders().createComputerFolder();
}
