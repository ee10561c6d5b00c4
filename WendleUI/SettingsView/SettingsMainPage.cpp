/*
 * Builds the main settings page and keeps it in step with the model. The constructor lays out the
 * sections from top to bottom, and apply() then fills in the values; apply() runs again each time
 * the model reports a settings change, so a toggled box writes to the model and the page shows
 * what the model holds. News of pictures, of the writer and of the palette takes shorter paths
 * that refresh just the pieces concerned. The rows leave the change of page to the open callback,
 * and the storage size is handed in through showStorage().
 */
#include "WendleUI/SettingsView/SettingsMainPage.h"

#include "Common/ByteCount.h"
#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/Writing/WritingSetup.h"
#include "WendleUI/SettingsView/OtherComputerSection.h"
#include "WendleUI/SettingsView/OtherComputerWords.h"
#include "WendleUI/SettingsView/PageRow.h"
#include "WendleUI/SettingsView/SettingsForm.h"
#include "WendleUI/SettingsView/SettingsWords.h"
#include "WendleUI/Share/ShareServerField.h"
#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"
#include "WendleUI/Small/StudioMark.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

namespace {
// Side of the studio tile in logical pixels. The label, the pixmap, the corners and the badge all
// take their size from it.
constexpr int kTile = 48;
}  // namespace

// This table drives both the making of the boxes and apply(): box i belongs to entry i and reads
// and writes its setting through that entry's member pointer. A new switch needs only a new entry.
// The list is built once, at the first call, and keeps the words it got then.
const std::vector<SettingsMainPage::Switch>& SettingsMainPage::switches() {
    static const std::vector<Switch> all{
        {SettingsWords::askToApprove(), SettingsWords::askToApproveTip(), &StudioSettings::askToApprove},
        {SettingsWords::allowPDF(), SettingsWords::allowPDFTip(), &StudioSettings::allowPDF},
        {SettingsWords::showShootDays(), SettingsWords::showShootDaysTip(), &StudioSettings::showShootDays},
        {SettingsWords::showTalentSizes(), SettingsWords::showTalentSizesTip(), &StudioSettings::showTalentSizes},
    };
    return all;
}

// The model is held by reference and must outlive the page. Both rows' click handlers keep a copy
// of open and call it unchecked, so it must not be empty.
SettingsMainPage::SettingsMainPage(WendleModel& model, std::function<void(SettingsView::Page)> open, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("settingsMain"));
    auto* column = SettingsForm::column(this);

    studioRow_ = new PageRow(SettingsWords::studio(), 14, this);
    studioRow_->setToolTip(SettingsWords::studioRowTip());
    tile_ = new QLabel;
    tile_->setObjectName(QStringLiteral("studioTile"));
    tile_->setFixedSize(kTile, kTile);
    studioRow_->add(tile_);
    auto* names = new QWidget;
    auto* nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(3);
    // Left empty here; apply() at the end of the constructor puts the name in.
    studioName_ = new PlanningLabel(QString(), planningFont(15, QFont::DemiBold), Planning::ink(), names);
    // One line, cut to the row's room: a long name never widens the page.
    studioName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The room for the name is known only once the layout has run, so each resize of the label
    // cuts the name afresh.
    studioName_->installEventFilter(this);
    nameColumn->addWidget(studioName_);
    nameColumn->addWidget(new PlanningLabel(SettingsWords::studioRowLine(), planningFont(12), Planning::inkSoft(), names));
    studioRow_->add(names, 1);
    studioRow_->addStretch(8);
    connect(studioRow_, &QAbstractButton::clicked, this, [open] { open(SettingsView::Page::studio); });
    column->addWidget(SettingsForm::section(QString(), {studioRow_}, QString(), this));

    std::vector<QWidget*> rows;
    for (const Switch& s : switches()) {
        auto* box = new QCheckBox(s.title);
        box->setToolTip(s.tip);
        const auto field = s.field;
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            // Sets this one field inside the model's update, leaving the other settings as they
            // are.
            model_.studio().updateSettings([field, on](StudioSettings& settings) { settings.*field = on; });
        });
        // Must keep the order of switches(), since apply() matches the two by index.
        boxes_.push_back(box);
        rows.push_back(box);
    }
    column->addWidget(SettingsForm::section(SettingsWords::newShareLinks(), rows, SettingsWords::newLinksNote(), this));
    shareServer_ = new ShareServerField(model_, this);
    column->addWidget(SettingsForm::section(ShareWords::serviceSection(), {shareServer_}, ShareWords::serviceNote(), this));

    writingRow_ = new PageRow(SettingsWords::writingVoice(), 10, this);
    writingRow_->setToolTip(SettingsWords::writingTip());
    writingRow_->add(new PlanningLabel(SettingsWords::writingVoice(), planningFont(13), Planning::ink()));
    writingRow_->addStretch(8);
    // While the writer can't write, the row says so before its summary.
    writerWarning_ = new QLabel;
    writerWarning_->setObjectName(QStringLiteral("writerWarning"));
    tintWarning();
    // Added before showWriter() runs: making a label visible while it has no parent would open it
    // as a window of its own.
    writingRow_->add(writerWarning_);
    connect(&model_.writing(), &WritingSetup::changed, this, &SettingsMainPage::showWriter);
    showWriter();
    voice_ = new PlanningLabel(QString(), planningFont(13), Planning::inkSoft());
    writingRow_->add(voice_);
    connect(writingRow_, &QAbstractButton::clicked, this, [open] { open(SettingsView::Page::writing); });
    column->addWidget(SettingsForm::section(SettingsWords::writing(), {writingRow_}, QString(), this));

    auto* storageRow = new QWidget;
    auto* storageLine = new QHBoxLayout(storageRow);
    storageLine->setContentsMargins(2, 6, 2, 6);
    storageLine->addWidget(new PlanningLabel(SettingsWords::boardsHere(), planningFont(13), Planning::ink()));
    storageLine->addStretch(1);
    // Keeps this text until showStorage() is given a size.
    storage_ = new PlanningLabel(SettingsWords::notMeasured(), planningFont(13), Planning::inkSoft());
    storage_->setObjectName(QStringLiteral("storageSize"));
    storageLine->addWidget(storage_);
    if (model_.storage()) storageRow->setToolTip(SettingsWords::storageTip(model_.storage()->root()));
    column->addWidget(SettingsForm::section(SettingsWords::veskarWendle(), {storageRow}, QString(), this));
    otherComputer_ = new OtherComputerSection(model_, this);
    column->addWidget(SettingsForm::section(OtherComputerWords::section(), {otherComputer_}, OtherComputerWords::note(), this));

    auto* links = new QHBoxLayout;
    links->setSpacing(4);
    links->setContentsMargins(0, 6, 0, 0);
    links->addStretch(1);
    bool first = true;
    for (const SettingsView::LegalPage& page : SettingsView::legalPages()) {
        // A dot goes before each link but the first, so three links get two dots.
        if (!first) links->addWidget(new PlanningLabel(QStringLiteral("\u00B7"), planningFont(11), Planning::inkFaint(), this));
        first = false;
        auto* link = new QPushButton(page.title, this);
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setFont(planningFont(11));
        // Framed only while it has the keyboard's focus, as the rows above show theirs.
        link->setFocusPolicy(Qt::TabFocus);
        ReturnPress::on(link);
        links_.push_back(link);
        const QUrl address = page.address;
        connect(link, &QPushButton::clicked, this, [address] {
            // An address with another scheme is not opened; the click then does nothing.
            if (address.scheme() == QLatin1String("https")) QDesktopServices::openUrl(address);
        });
        links->addWidget(link);
    }
    links->addStretch(1);
    // Has to follow the loop, as it styles the links gathered in links_.
    styleLinks();
    column->addLayout(links);
    column->addStretch(1);

    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::settings) apply();
    });
    // A stored logo is read off the GUI thread when the tile first asks for it.
    connect(&model_.pictures(), &BoardPictures::changed, this, [this] {
        // Without a logo the tile doesn't depend on the stored pictures, so their news is ignored.
        if (model_.settings().logo) showTile();
    });
    // Comes last because it touches the name, the boxes, the voice summary and the tile, which
    // must all exist by now.
    apply();
}

QString SettingsMainPage::studioTitle() const { return studioName_->text(); }

void SettingsMainPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Both pointers are null until the constructor has made the labels, and a palette change
    // before then has nothing to redraw.
    if (event->type() != QEvent::PaletteChange || !tile_ || !writerWarning_) return;
    // The drawn pieces take the colours of the appearance now in force.
    showTile();
    tintWarning();
    styleLinks();
}

// The colours written out, not as palette(link): a style sheet takes those
// once, and would keep the light appearance's blue on the dark one.
void SettingsMainPage::styleLinks() {
    // The transparent border takes the same 1 pixel as the focus frame, so a link doesn't shift or
    // grow when it gains the focus.
    const QString sheet = QStringLiteral("QPushButton { border: 1px solid transparent; padding: 0; color: %1; }"
                                         "QPushButton:focus { border-color: %2; }")
                              .arg(palette().color(QPalette::Link).name(), palette().color(QPalette::Highlight).name());
    for (QPushButton* link : links_) link->setStyleSheet(sheet);
}

void SettingsMainPage::tintWarning() {
    writerWarning_->setPixmap(Look::tinted(QStringLiteral("exclamationmark.triangle.fill"),
                                           Planning::systemOrange(palette()), 14, devicePixelRatioF()));
}

bool SettingsMainPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == studioName_ && event->type() == QEvent::Resize) showStudioName();
    // The resize is only watched, not swallowed: the label still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void SettingsMainPage::showStudioName() {
    const QString& name = model_.settings().studioName;
    // Setting text during a resize starts no loop, because the label's Ignored width policy keeps
    // its text from asking for another width.
    studioName_->setText(
        FittedText::elidedLine(name.isEmpty() ? SettingsWords::yourStudio() : name, studioName_->font(), studioName_->width()));
}
QString SettingsMainPage::voiceText() const { return voice_->text(); }

void SettingsMainPage::showWriter() {
    const bool ready = model_.writing().status() == WriterStatus::ready;
    writerWarning_->setVisible(!ready);
    // Cleared when the writer is ready, so no old message stays behind on the hidden label.
    writerWarning_->setToolTip(ready ? QString() : model_.writing().statusMessage());
}
QString SettingsMainPage::storageText() const { return storage_->text(); }

void SettingsMainPage::showStorage(std::optional<qint64> bytes) {
    // With no value the text goes back to the one for a size not yet measured; 0 bytes is a value
    // and is shown as a size.
    storage_->setText(bytes ? ByteCount::fileStyle(*bytes) : SettingsWords::notMeasured());
}

void SettingsMainPage::apply() {
    const StudioSettings& s = model_.settings();
    showStudioName();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Without this, setChecked() would emit toggled() and write the value just read back into
        // the model, which could report a change and bring us here again.
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(s.*(switches()[i].field));
    }
    voice_->setText(SettingsWords::voiceSummary(s.voiceSamples, s.learnFromBoards));
    showTile();
}

void SettingsMainPage::showTile() {
    const StudioSettings& s = model_.settings();
    // The studio tile: the badge on ink without a logo, on the well with one.
    const qreal ratio = devicePixelRatioF();
    // Made in device pixels and then marked with the ratio: at a ratio of 2 it holds 96 by 96
    // pixels, while the painting below still counts in 48 by 48.
    QPixmap tile(QSize(kTile, kTile) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    // The corner radius is 0.23 of the side, about 11 for a tile of 48.
    rounded.addRoundedRect(QRectF(0, 0, kTile, kTile), 0.23 * kTile, 0.23 * kTile);
    p.fillPath(rounded, (s.logo ? Planning::well() : Planning::ink()).in(this));
    p.drawPixmap(0, 0, studioBadge(model_, kTile, palette(), ratio));
    // The painter must let go of the pixmap before the label takes it.
    p.end();
    tile_->setPixmap(tile);
}

}  // namespace wendle
