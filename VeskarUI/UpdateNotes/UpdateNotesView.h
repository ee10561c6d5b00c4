#pragma once
#include "VeskarCore/Status/ReleaseNotes.h"

#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

class SetupButton;

// The content of the window shown once after an update: "UPDATED TO <version>",
// the title ("What's new", or the fixes note's own when the update only fixes
// things), one row per note (or the fixes note's text), and "Got it", the
// default button, which closes the window.
class UpdateNotesView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize fullSize{420, 460};
    // The window's height: 300 when the notes are exactly the fixes note, else 460.
    static int heightFor(const std::vector<UpdateNote>& notes);
    static bool fixesOnly(const std::vector<UpdateNote>& notes);

    UpdateNotesView(const QString& version, const std::vector<UpdateNote>& notes, std::function<void()> close,
                    QWidget* parent = nullptr);
    SetupButton* gotIt() const { return gotIt_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* noteRow(const UpdateNote& note);

    SetupButton* gotIt_;
};
