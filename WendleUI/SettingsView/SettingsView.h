#pragma once
#include "WendleModel/WendleModel.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QStackedLayout;

namespace wendle {

class SettingsMainPage;
class StudioPage;
class WritingPage;

// The planning area's settings: one page at a time of three (main, studio,
// writing) in the same place. Every value is a field of the model's studio
// settings, written at once on each change that alters it; the storage row
// is measured off the GUI thread each time the view comes on screen.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    enum class Page { main, studio, writing };
    struct LegalPage {
        QString title;
        QUrl address;
    };
    // The footer's links, in order.
    static const std::vector<LegalPage>& legalPages();
    // Asks the user for a logo file; empty when they cancelled.
    using LogoChooser = std::function<QString(QWidget* parent)>;

    explicit SettingsView(WendleModel& model, Page page = Page::main, QWidget* parent = nullptr);
    Page page() const { return page_; }
    void setPage(Page page);
    // Replaces the file dialog (tests).
    void setLogoChooser(LogoChooser choose);
    SettingsMainPage* mainPage() const { return main_; }
    StudioPage* studioPage() const { return studio_; }
    WritingPage* writingPage() const { return writing_; }
    // The measured size of the store's folder; none until measured.
    const std::optional<qint64>& storageBytes() const { return bytes_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void measure();

    WendleModel& model_;
    Page page_;
    QStackedLayout* pages_;
    SettingsMainPage* main_;
    StudioPage* studio_;
    WritingPage* writing_;
    std::optional<qint64> bytes_;
};

}  // namespace wendle
