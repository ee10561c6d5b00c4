#pragma once
#include "Common/JsonKit.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace wendle {

// The formatted text of the planning area: paragraphs of styled runs. Every
// flag has three states (unset, false, true): display and comparisons of look
// take unset as false, but equality and the JSON keep them apart.
struct RichText {
    struct Run {
        QString text;
        std::optional<bool> b, i, u, s;
        std::optional<QString> colour;  // a text-colour key or "#RRGGBB"
        std::optional<QString> mark;    // a highlight key

        Run() = default;
        Run(QString text, std::optional<bool> b, std::optional<bool> i, std::optional<bool> u,
            std::optional<bool> s, std::optional<QString> colour, std::optional<QString> mark);

        // Flags agree (unset as false) and colour and mark are equal or both unset.
        bool sameLook(const Run& other) const;

        bool operator==(const Run&) const = default;
        JsonKit::Json toJson() const;
        static Run fromJson(const JsonKit::Json& j);
    };

    struct Para {
        enum class Size { title, heading, body, small };
        static constexpr JsonKit::NameTable<Size, 4> sizeNames{
            {{Size::title, "title"}, {Size::heading, "heading"}, {Size::body, "body"}, {Size::small, "small"}}};
        static constexpr std::array<Size, 4> allSizes{Size::title, Size::heading, Size::body, Size::small};
        static QString name(Size size);
        static std::optional<Size> sizeFromName(const QString& name);

        std::optional<Size> size;
        std::optional<bool> centred;
        std::vector<Run> runs;  // empty: an empty line

        Para() = default;
        Para(std::optional<Size> size, std::optional<bool> centred, std::vector<Run> runs);

        QString plain() const;
        Size sized() const { return size.value_or(Size::body); }

        bool operator==(const Para&) const = default;
        JsonKit::Json toJson() const;
        static Para fromJson(const JsonKit::Json& j);
    };

    std::vector<Para> paras;

    // One default paragraph.
    RichText();
    // An empty list becomes one default paragraph.
    explicit RichText(std::vector<Para> paras);
    // One paragraph per line ("\n" only; a carriage return stays in its line).
    static RichText fromPlain(const QString& plain);

    QString plain() const;
    bool isPlain() const;
    // Empty runs dropped and neighbouring runs of the same look merged.
    RichText tidied() const;
    // Palette keys of colours and highlights spelled out as hex.
    RichText withHexColours() const;

    // A typed line prefix ("## ", "- ", "[] " ...) turned into its replacement
    // text and paragraph size (which may be unset); nothing when no rule applies.
    static std::optional<std::pair<QString, std::optional<Para::Size>>> shortcut(const QString& prefix);
    // The text the next line of a list begins with; nothing where the list ends.
    static std::optional<QString> continuation(const QString& line);
    // The list marker a line begins with: "• ", "☐ ", "☑ ", or numerals (of any
    // script) followed by ". "; nothing otherwise.
    static std::optional<QString> listMarker(const QString& line);

    bool operator==(const RichText&) const = default;
    JsonKit::Json toJson() const;
    // Strict; an empty "paras" list is kept as read.
    static RichText fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
