/*
 * Turns button clicks and typed names into edits of a copied level list, sends the copy to the
 * model, and shows whatever setup the model then presents. Control runs in a loop: a click may
 * record a wish for the keyboard, edit() hands over the list, the answer arrives through
 * present(), and present() ends by placing the focus. Rows and name fields sit in two parallel
 * vectors indexed by level, and two text keys decide whether the level rows and the project row
 * are built anew or kept.
 */
#include "VeskarUI/Setup/LevelEditor.h"

#include "VeskarUI/Kit/AddButton.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/BuilderRow.h"
#include "VeskarUI/Kit/FolderIcon.h"
#include "VeskarUI/Kit/Hint.h"
#include "VeskarUI/Kit/IconButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/NamePiece.h"
#include "VeskarUI/Kit/Pieces.h"
#include "VeskarUI/Kit/Slot.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/Setup/NamePieces.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

using Level = FolderTemplate::Level;

namespace {

// A row of the tree that is not a level: icon, content and hint, 30 high.
QWidget* plainRow(QWidget* parent, bool changes, QWidget* content, Hint* hint) {
    auto* row = new QWidget(parent);
    row->setMinimumHeight(30);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 0, 6, 0);
    line->setSpacing(8);
    line->addWidget(new FolderIcon(changes, row));
    // Content and hint come in with another parent; as children of the row they are hidden and
    // deleted along with it.
    content->setParent(row);
    line->addWidget(content);
    hint->setParent(row);
    // A long name gives way, its short hint stays whole.
    hint->setMinimumWidth(hint->sizeHint().width());
    line->addWidget(hint);
    line->addStretch(1);
    return row;
}

QWidget* levelContent(QWidget* parent, bool changes, QWidget* middle, Hint* hint) {
    auto* content = new QWidget(parent);
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new FolderIcon(changes, content));
    middle->setParent(content);
    line->addWidget(middle);
    hint->setParent(content);
    line->addWidget(hint);
    return content;
}

// With the label "Client", an empty list gives "Client|" and each level appends the number of its
// kind. Names are left out, so typing a name or swapping two fixed levels leaves the shape as it
// was.
QString shapeOf(const std::vector<Level>& levels, const QString& label) {
    QString shape = label + u'|';
    for (const Level& l : levels) shape += QString::number(static_cast<int>(l.kind));
    return shape;
}

}  // namespace

LevelEditor::LevelEditor(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("levelEditor"));
    // Mouse events the editor does not handle stop here instead of reaching its parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    // A long place name is cut with "…" (and given whole as the tip) rather
    // than widening the editor, and the page, past its column.
    place_ = limitedLabel(1, Look::font(13, QFont::DemiBold), 1.0, this);
    place_->setObjectName(QStringLiteral("editorPlace"));
    column_->addWidget(plainRow(this, false, place_, new Hint(QStringLiteral("the folder you picked"), false, this)));
    none_ = plainLabel(WizardTexts::noLevelsText(), Look::font(12), Look::secondary, this);
    none_->setObjectName(QStringLiteral("noLevels"));
    none_->setContentsMargins(6, 0, 0, 0);
    column_->addWidget(none_);

    auto* adds = new QHBoxLayout;
    adds->setContentsMargins(0, 4, 0, 0);
    adds->setSpacing(6);
    addClient_ = new AddButton(QStringLiteral("Client"), this);
    addClient_->setObjectName(QStringLiteral("addClient"));
    addYear_ = new AddButton(QStringLiteral("Year"), this);
    addYear_->setObjectName(QStringLiteral("addYear"));
    addNamed_ = new AddButton(QStringLiteral("Named folder"), this);
    addNamed_->setObjectName(QStringLiteral("addNamed"));
    adds->addWidget(addClient_);
    adds->addWidget(addYear_);
    adds->addWidget(addNamed_);
    adds->addStretch(1);
    column_->addLayout(adds);
    connect(addClient_, &QAbstractButton::clicked, this, [this] { edit([](Levels& l) { l.push_back(Level::client()); }); });
    connect(addYear_, &QAbstractButton::clicked, this, [this] {
        edit([](Levels& l) {
            // Without a client level find_if returns end(), so the year goes last; otherwise it
            // lands right before the client: fixed, client becomes fixed, year, client.
            const auto client = std::find_if(l.begin(), l.end(), [](const Level& x) { return x.kind == Level::Kind::client; });
            l.insert(client, Level::year());
        });
    });
    connect(addNamed_, &QAbstractButton::clicked, this,
            [this] { edit([](Levels& l) { l.push_back(Level::fixed(QStringLiteral("Edits"))); }); });
}

// Works on a copy, so the model gets one finished list and not a half-made change. With no folder
// setup open the change is dropped, but the wish for the keyboard is cleared all the same.
void LevelEditor::edit(const std::function<void(Levels&)>& change) {
    if (const auto& f = model_.setup().folderSetup()) {
        Levels levels = f->grouping;
        change(levels);
        model_.setup().setupGrouping(levels, true);
    }
    // The model tells at once, so the edit has shown by now: a row's wish
    // for the keyboard is spent, and none is left to move it later.
    keyboardAfter_.reset();
}

void LevelEditor::present(const AppModel::FolderSetup& f, const QString& placeName, Date today) {
    if (place_->text() != placeName) place_->setText(placeName);
    const QString label = WizardTexts::clientWord(f);
    const QString shape = shapeOf(f.grouping, label);
    if (shape != shape_) {
        shape_ = shape;
        rebuild(f, today);
    } else {
        // The same shape means the same kinds in the same order, so the rows and the indexes their
        // handlers captured still fit, and just the fixed names need writing. When two fixed
        // levels trade places, this loop is what moves their names.
        for (size_t i = 0; i < names_.size() && i < f.grouping.size(); ++i) {
            if (names_[i]) names_[i]->setValue(f.grouping[i].name);
        }
    }
    const std::vector<NamePiece> pieces = NamePieces::projectPieces(f.draft, today);
    QString key;
    // The mark after each text tells a slot from plain text, so a fixed text that happens to read
    // "Project name" gives another key than the slot of that name.
    for (const NamePiece& p : pieces) key += p.text + (p.slot ? u'\1' : u'\2');
    if (!projectRow_ || key != projectKey_) {
        projectKey_ = key;
        // The new row takes over the old row's index, read while the old one is still in the
        // layout. The first time there is no old row, and it goes right below the line about
        // having no levels.
        const int at = projectRow_ ? column_->indexOf(projectRow_) : column_->indexOf(none_) + 1;
        if (projectRow_) {
            // The old row lives on until the event loop deletes it; with its name cleared, a
            // lookup for "projectRow" finds the new one.
            projectRow_->setObjectName(QString());
            projectRow_->hide();
            projectRow_->deleteLater();
        }
        projectRow_ = plainRow(this, true, new Pieces(pieces, 13, QFont::Normal, this),
                               new Hint(QStringLiteral("the project"), true, this));
        projectRow_->setObjectName(QStringLiteral("projectRow"));
        column_->insertWidget(at, projectRow_);
        projectRow_->show();
    }
    const auto has = [&](Level::Kind kind) {
        return std::any_of(f.grouping.begin(), f.grouping.end(), [kind](const Level& l) { return l.kind == kind; });
    };
    if (const QString add = Texts::titleText(QStringLiteral("+ ") + label); addClient_->text() != add) {
        addClient_->setText(add);
        addClient_->setAccessibleName(QStringLiteral("Add ") + label);
        addClient_->updateGeometry();
    }
    // Each of these two buttons goes off once a level of its kind exists; the button for named
    // folders is left on.
    addClient_->setEnabled(!has(Level::Kind::client));
    addYear_->setEnabled(!has(Level::Kind::year));
    none_->setVisible(f.grouping.empty());
    // Has to come after the rows are built and the buttons switched on or off, because
    // placeKeyboard() passes over controls that are disabled or hidden.
    placeKeyboard();
}

// Keeps the wish only if the focus is already inside the editor, so an edit does not pull the
// keyboard in from elsewhere. It must run before edit(), which can replace the very button that
// holds the focus.
void LevelEditor::keyboardTo(size_t row, const QString& action) {
    const QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused)) keyboardAfter_ = std::pair(row, action);
}

// Tries the wished action first, then the row's other icon buttons, then the add buttons, and
// takes the first that is enabled. The row index is clamped: removing the last of three rows
// wishes for row 2, two rows are left, and row 1 is used. A level moved up to the top finds its
// "moveUp" disabled, so another button of that row gets the keyboard.
void LevelEditor::placeKeyboard() {
    if (!keyboardAfter_) return;
    const auto [at, action] = *keyboardAfter_;
    keyboardAfter_.reset();
    QList<QWidget*> candidates;
    if (!rows_.empty()) {
        BuilderRow* row = rows_[std::min(at, rows_.size() - 1)];
        if (auto* same = row->findChild<QAbstractButton*>(action)) candidates << same;
        for (auto* button : row->findChildren<IconButton*>()) candidates << button;
    }
    candidates << addClient_ << addYear_ << addNamed_;
    for (QWidget* w : candidates) {
        if (w->isEnabled() && !w->isHidden()) {
            // KeyboardInView acts on this focus reason, so an area it serves scrolls to the
            // control.
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Old rows go through deleteLater() and not delete, because a rebuild can run inside the click
// handler of a button that sits in one of them.
void LevelEditor::rebuild(const AppModel::FolderSetup& f, Date today) {
    for (BuilderRow* row : rows_) {
        row->setObjectName(QString());
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    names_.clear();
    const QString label = WizardTexts::clientWord(f);
    const int year = WizardTexts::yearOf(today);
    int at = 1;  // below the place row
    for (size_t i = 0; i < f.grouping.size(); ++i) {
        BuilderRow* row = levelRow(f.grouping[i], i, f.grouping.size(), label, year);
        column_->insertWidget(at++, row);
        row->show();
        rows_.push_back(row);
    }
}

BuilderRow* LevelEditor::levelRow(const Level& level, size_t at, size_t count, const QString& label, int year) {
    QWidget* content = nullptr;
    NameField* name = nullptr;
    switch (level.kind) {
    case Level::Kind::year:
        content = levelContent(this, true, new Slot(QStringLiteral("Year"), 13, this),
                               new Hint(QStringLiteral("%1, %2\u2026").arg(year).arg(year + 1), true, this));
        break;
    case Level::Kind::client:
        content = levelContent(this, true, new Slot(label + QStringLiteral(" name"), 13, this),
                               new Hint(QStringLiteral("you type it each project"), true, this));
        break;
    case Level::Kind::fixed:
        // The field knows its level by position alone, so the check against the list's size drops
        // a name that arrives for a position no longer there.
        name = new NameField(level.name, 140, [this, at](const QString& typed) {
            edit([at, typed](Levels& l) {
                if (at < l.size()) l[at] = Level::fixed(typed);
            });
        }, this);
        content = levelContent(this, false, name, new Hint(QStringLiteral("same name every project"), false, this));
        break;
    }
    auto* row = new BuilderRow(0, content, this);
    auto* upButton = new IconButton(QStringLiteral("arrow.up"), QStringLiteral("Move up"), row);
    upButton->setObjectName(QStringLiteral("moveUp"));
    upButton->setEnabled(at > 0);
    connect(upButton, &QAbstractButton::clicked, this, [this, at] {
        // The button is disabled in the first row, so at is 1 or more here and the subtraction
        // does not wrap round.
        keyboardTo(at - 1, QStringLiteral("moveUp"));
        edit([at](Levels& l) {
            if (at > 0 && at < l.size()) std::swap(l[at], l[at - 1]);
        });
    });
    auto* downButton = new IconButton(QStringLiteral("arrow.down"), QStringLiteral("Move down"), row);
    downButton->setObjectName(QStringLiteral("moveDown"));
    downButton->setEnabled(at + 1 < count);
    connect(downButton, &QAbstractButton::clicked, this, [this, at] {
        keyboardTo(at + 1, QStringLiteral("moveDown"));
        edit([at](Levels& l) {
            if (at + 1 < l.size()) std::swap(l[at], l[at + 1]);
        });
    });
    auto* remove = new IconButton(QStringLiteral("xmark"), QStringLiteral("Remove"), row);
    remove->setObjectName(QStringLiteral("remove"));
    connect(remove, &QAbstractButton::clicked, this, [this, at] {
        keyboardTo(at, QStringLiteral("remove"));
        edit([at](Levels& l) {
            if (at < l.size()) l.erase(l.begin() + static_cast<std::ptrdiff_t>(at));
        });
    });
    row->addAction(upButton);
    row->addAction(downButton);
    row->addAction(remove);
    // Pushed for year and client rows too, as null, so that names_[i] and rows_[i] speak of the
    // same level.
    names_.push_back(name);
    return row;
}

// Fills a rounded tile behind each level row, using the row's geometry in the editor's own
// coordinates; the row then draws on top. The place row and the project row are not in rows_ and
// so get no tile.
void LevelEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (BuilderRow* row : rows_) {
        if (row->isHidden()) continue;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(row->geometry()), 8, 8);
        p.fillPath(shape, Look::tileFill(palette()));
    }
}
