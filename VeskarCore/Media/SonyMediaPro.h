#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The clip catalogue (MEDIAPRO.XML) that Sony cameras keep at the root of a card.
namespace SonyMediaPro {

struct Index {
    QStringList materials;  // the clips, in document order
    QStringList proxies;
    QStringList related;    // XML companions, thumbnails
    std::optional<QString> systemKind;  // of the last System element
    bool operator==(const Index&) const = default;
};

// Deeper than any camera nests its catalogue (they nest a handful of levels).
inline constexpr int deepestNesting = 256;
// More attributes than any camera gives one element (they give about a dozen).
inline constexpr int mostAttributes = 256;

// Never fails: XML that breaks off or goes wrong part-way gives the entries read
// before the fault; one nested deeper than deepestNesting, or with an element
// of more than mostAttributes attributes, that declares attributes or entities
// or that is not written in UTF-8 is damage and gives nothing, like a catalogue
// that cannot be read. Paths are relative to the root, without a
// leading "./".
Index parse(const QByteArray& bytes);

}  // namespace SonyMediaPro
