#pragma once
#include "WendleCore/Board/Section.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <optional>

// The boxes of a board as the writer sees them, and an answer brought into the
// form of its box.
namespace wendle::HouseStyle {

// One box the writer can fill.
struct Field {
    QString key;    // the box's key in its section's texts, and the key of the writer's answers
    QString label;  // the box's name as the model reads it
    QString shape;  // what the box holds
    bool isList = false;  // one item per line

    bool operator==(const Field&) const = default;
};

inline size_t qHash(const Field& f, size_t seed = 0) {
    return qHashMulti(seed, f.key, f.label, f.shape, f.isList);
}

// The description of the box `key` of a section of kind `section`; its key is always `key`.
Field field(const QString& key, SectionKind section);
// The worked example of the "goal" box; none for every other box.
std::optional<QString> structure(const QString& key);
// The sample of house writing used when the studio has none of its own.
const QStringList& defaultVoice();
// The key under which a section keeps the text the writer last put into the box.
QString writtenKey(const QString& key);
// The cleaned answer in the form of its box: the tone as one line of at most five
// parts, a list as tidied lines each starting with a capital, any other text as it is.
QString shape(const QString& text, const Field& field);

}  // namespace wendle::HouseStyle
