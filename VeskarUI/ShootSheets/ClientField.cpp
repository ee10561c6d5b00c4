/*
 * Turns the typed text and the client list into suggestion rows, and a picked row back into the
 * field's text. rows() and pick() both work from options(), so a row's index is also its option's
 * index while text and clients stay the same.
 */
#include "VeskarUI/ShootSheets/ClientField.h"

#include "Common/Text.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QLabel>
#include <QVBoxLayout>

ClientField::ClientField(const QString& label, bool open, QWidget* parent)
    // A client folder's long name wraps, breaking inside a name with no space,
    // then ends in "…" on the second line and is read whole from its tip.
    : SuggestField(label, false, open, parent), hint_(limitedLabel(2, Look::font(10), Look::secondary, this)) {
    setObjectName(QStringLiteral("clientField"));
    hint_->setObjectName(QStringLiteral("clientHint"));
    column()->addWidget(hint_);
    // The base is fully built here, so a virtual call to rows() reaches this class's override.
    refresh();
}

void ClientField::setClients(const std::vector<NewShoot::ClientEntry>& clients) {
    if (clients == clients_) return;
    clients_ = clients;
    refresh();
}

void ClientField::setHint(const QString& hint) {
    hint_->setText(hint);
    hint_->setAccessibleName(hint);
}

std::vector<ClientField::Option> ClientField::options() const { return options(text(), clients_); }

std::vector<ClientField::Option> ClientField::options(const QString& text,
                                                     const std::vector<NewShoot::ClientEntry>& clients) {
    const QString typed = Text::trimmed(text);
    if (typed.isEmpty()) return {};
    const std::vector<NewShoot::ClientEntry> found = NewShoot::matches(typed, clients);
    std::vector<Option> out;
    bool same = false;
    for (const NewShoot::ClientEntry& e : found) {
        // The scan runs on past the limit: an exact match in eighth place is not listed but still
        // suppresses the new-client row. With eight matches and none exact, the result is six
        // clients plus that row, seven in all.
        if (Text::sameIgnoringCase(e.name, typed)) same = true;
        if (out.size() < limit) out.push_back({Option::Kind::client, e, {}});
    }
    if (!same) out.push_back({Option::Kind::new_, {}, typed});
    return out;
}

std::vector<SuggestionMenu::Row> ClientField::rows() const {
    std::vector<SuggestionMenu::Row> out;
    for (const Option& o : options()) {
        if (o.kind == Option::Kind::client) out.push_back({true, o.entry.name, o.entry.years.join(QStringLiteral(", "))});
        else out.push_back({false, ShootTexts::newClient(o.text), {}});
    }
    return out;
}

void ClientField::pick(int index) {
    // The index is not checked, so it must come from rows() for the present text and clients. The
    // option is a copy, so it stays valid while setPicked changes the text.
    const Option o = options()[size_t(index)];
    setPicked(o.kind == Option::Kind::client ? o.entry.name : o.text);
    close();
}
