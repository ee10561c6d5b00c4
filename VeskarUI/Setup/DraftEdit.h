#pragma once
#include "VeskarModel/AppModel.h"

// Runs an edit of the layout being built on the model's draft as it is now
// (not on the copy a row was drawn from), and hands the result to the model.
template <class Edit>
void editDraft(AppModel& model, Edit edit) {
    const auto& f = model.setup().folderSetup();
    if (!f) return;
    model.setup().setupChange(edit(f->draft));
}
