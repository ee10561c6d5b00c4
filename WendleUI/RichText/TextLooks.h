#pragma once
#include "WendleCore/Board/RichText.h"

#include <QObject>
#include <QTextFormat>
#include <optional>

namespace wendle {

// What the text at the typing point of the note editor last focused looks
// like, for the controls that show formats on or off. One for the program.
class TextLooks final : public QObject {
    Q_OBJECT
public:
    static TextLooks& shared();

    bool bold = false;  // bold by its own flag: never in titles and headings
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool centred = false;
    RichText::Para::Size size = RichText::Para::Size::body;
    std::optional<QString> colour;
    std::optional<QString> mark;

    // Every field from the looks of a run and its paragraph, then announced.
    void publish(const QTextCharFormat& run, const QTextBlockFormat& para);
    void publishColour(const std::optional<QString>& colour);

signals:
    void changed();

private:
    TextLooks() = default;
};

}  // namespace wendle
