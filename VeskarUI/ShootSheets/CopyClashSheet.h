#pragma once
#include "VeskarModel/AppModel.h"

#include <QWidget>

class KitButton;
class LinkButton;
class QLabel;
class QVBoxLayout;

// Before a copy: the card's files whose names are taken in their destination
// folder by other files. Nothing is ever overwritten: the user cancels, looks
// at both sides in the file manager, or copies every other file.
class CopyClashSheet : public QWidget {
    Q_OBJECT
public:
    CopyClashSheet(AppModel& model, QWidget* parent = nullptr);
    const std::optional<CopyOutcomes::CopyAsk>& shown() const { return ask_; }

    void copyOthers();
    void openBoth();
    void cancel();
    // The user said no to the question, wherever it shows (or went to look at
    // both sides instead): it goes, and so does the copy of the others asked
    // from it while its plan is still being made.
    static void cancelAsk(AppModel& model);

private:
    void refresh();
    void enableCopy();
    AppModel& model_;
    std::optional<CopyOutcomes::CopyAsk> ask_;
    QLabel* heading_;
    QVBoxLayout* lines_;
    KitButton* copy_;
};
