#pragma once
#include "VeskarCore/Shoots/NewShootClients.h"
#include "VeskarUI/ShootSheets/SuggestField.h"

class QLabel;

// The client name of a new project: suggests the client folders already on the
// working drive (at most six, best first) and a "New client: " row for a name
// that is not among them. A pick sets the text; the caller only sees it change.
class ClientField : public SuggestField {
    Q_OBJECT
public:
    struct Option {
        enum class Kind { client, new_ };
        Kind kind = Kind::client;
        NewShoot::ClientEntry entry;  // client
        QString text;                 // new_: the trimmed typed name
        bool operator==(const Option&) const = default;
    };
    static constexpr size_t limit = 6;

    ClientField(const QString& label, bool open, QWidget* parent = nullptr);
    void setClients(const std::vector<NewShoot::ClientEntry>& clients);
    void setHint(const QString& hint);
    std::vector<Option> options() const;
    static std::vector<Option> options(const QString& text, const std::vector<NewShoot::ClientEntry>& clients);
    QLabel* hintLabel() const { return hint_; }

protected:
    std::vector<SuggestionMenu::Row> rows() const override;
    void pick(int index) override;

private:
    std::vector<NewShoot::ClientEntry> clients_;
    QLabel* hint_;
};
