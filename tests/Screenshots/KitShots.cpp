/*
 * Lays out the kit's widgets in three loose windows, one for rings and switches, one for the page
 * blocks and one for notes, and saves a picture of each. No model is involved: every state comes
 * from constructor arguments with fixed texts. The windows live on the stack and own the widgets
 * made with new, so these are freed when the function returns. Layouts are filled before a window
 * is shown, and it is shown before it is saved.
 */
#include "KitShots.h"
#include "Harness.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/FlowRow.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QVBoxLayout>

void kitStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    QWidget rings;
    auto* row = new QHBoxLayout(&rings);
    row->setSpacing(16);
    // Kinds that carry a value appear twice, with values far apart: 12 and 240 to copy, 0 and 73
    // full, waiting without and with its flag. The row keeps the order of this list.
    const std::vector<HeaderRing::Kind> kinds{HeaderRing::ToCopy{12, 0.25}, HeaderRing::ToCopy{240, 0.8},
                                              HeaderRing::Full{0},          HeaderRing::Full{73},
                                              HeaderRing::Waiting{false},    HeaderRing::Waiting{true},
                                              HeaderRing::Safe{},            HeaderRing::Remembered{},
                                              HeaderRing::OnlyOnComputer{},       HeaderRing::Empty{}};
    for (const HeaderRing::Kind& k : kinds) row->addWidget(new HeaderRing(k, &rings));
    // Made without a parent; addLayout below hands it to the row. The dots themselves already
    // belong to the window.
    auto* dots = new QVBoxLayout;
    for (Status st : {Status::green, Status::red, Status::grey}) dots->addWidget(new StatusDot(st, &rings));
    row->addLayout(dots);
    row->addWidget(new MiniSwitch(true, &rings));
    row->addWidget(new MiniSwitch(false, &rings));
    // No size was set, so show takes it from the layout's size hint.
    rings.show();
    save(rings, "kit-rings" + suffix);

    QWidget page;
    // The height of 10 is only a start; adjustSize sets the size from the finished column.
    page.resize(760, 10);
    page.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&page);
    // Margins and spacing are zero so that the blocks touch, and the edges each block draws for
    // itself can be seen.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The ring and the text have to agree by hand: 12 of 48 files is the 0.25 given to the ring,
    // and the button below names the same 12.
    auto* header = new StatusHeader({HeaderRing::ToCopy{12, 0.25}, "Don't format this card yet",
                                     "12 of 48 files still to copy", Status::red,
                                     QString("Sony FX3 · 7 Mar"), QString("Copies go to Studio SSD / Clients / Acme")},
                                    &page);
    auto* other = new KitButton(KitButton::Kind::secondary, "Other folder…", header);
    auto* copy = new KitButton(KitButton::Kind::primary, "Copy 12 files", header);
    // The row is filled from the first button to the last, so the primary one comes after the
    // secondary.
    header->buttons()->addWidget(other);
    header->buttons()->addWidget(copy);
    column->addWidget(header);
    // The last two texts are left out here, so the header is also pictured in its short form, with
    // a disabled primary button.
    auto* safe = new StatusHeader({HeaderRing::Safe{}, "Safe to format", "Every file has a checked copy", Status::green, {}, {}}, &page);
    auto* disabled = new KitButton(KitButton::Kind::primary, "Copy", safe);
    disabled->setEnabled(false);
    safe->buttons()->addWidget(disabled);
    column->addWidget(safe);
    column->addWidget(new Banner(Banner::Tone::red, "Don't format this card yet", "3 files aren't on a backup drive", &page));
    column->addWidget(new Banner(Banner::Tone::green, "Safe to format", "", &page));
    column->addWidget(new Banner(Banner::Tone::grey, "Not checked yet", "Plug in Backup One", &page));
    column->addWidget(new PathBar(QString("To"), "Studio SSD", QString("Clients/Acme/2024-03-07 Launch"), "Nothing picked",
                                  "Show in the file manager", [](const QString&) {}, &page));
    // The same bar without a folder: nullopt stands for no choice, the case the "Nothing picked"
    // text is for. The callbacks here do nothing, since a picture doesn't click.
    column->addWidget(new PathBar(QString("To"), "Studio SSD", std::nullopt, "Nothing picked", "", [](const QString&) {}, &page));
    column->addWidget(new FolderBar("Studio SSD", "Clients/Acme", [] {}, [](const QString&) {}, &page));
    column->addWidget(new FolderBar("Studio SSD", "", [] {}, [](const QString&) {}, &page));
    column->addWidget(new CountingLine("Checking 5 of 120", &page));
    column->addWidget(new StatusBar("1,204 files · 312.4 GB", &page));
    page.show();
    page.adjustSize();
    save(page, "kit-blocks" + suffix);

    QWidget notes;
    // The fixed width makes long notes wrap at 460, and adjustSize can then change only the
    // height.
    notes.setFixedWidth(460);
    notes.setAutoFillBackground(true);
    auto* list = new QVBoxLayout(&notes);
    list->setSpacing(10);
    list->addWidget(new StatusLabel(Status::green, "Safe to format", &notes));
    list->addWidget(new StatusLabel(Status::red, "Don't format yet", &notes));
    list->addWidget(new StatusLabel(Status::grey, "Not checked yet", &notes));
    // A fixed date rather than the current one, so the note reads the same on every run.
    list->addWidget(new ClockNote({"Sony FX3", Date::fromQDateTime(QDateTime(QDate(2019, 1, 1), QTime(12, 0)))}, &notes));
    list->addWidget(new SecondCopyNote("Studio SSD", false, &notes));
    list->addWidget(new OnlyOnComputerNote(false, &notes));
    list->addWidget(new PopUpAnswer("Safe to format", "checkmark.circle.fill", true, &notes));
    list->addWidget(new PopUpAnswer("Don't format yet", "exclamationmark.circle.fill", false, &notes));
    // The blue is taken for this window's palette, so the icon follows light or dark with the rest
    // of the picture.
    list->addWidget(new FileName("folder.fill", Look::systemBlue(notes.palette()), "2024-03-07 Launch", &notes));
    notes.show();
    notes.adjustSize();
    save(notes, "kit-notes" + suffix);
}
