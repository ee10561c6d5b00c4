#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace wendle::LinkPreview {

// A web page's preview, as a link card shows it: every field may be missing.
// The texts are cleaned and cut to their lengths already; `image` holds the
// picture's bytes as served, neither decoded nor checked.
struct Found {
    std::optional<QString> title;        // at most 200 characters; a picture's file name
    std::optional<QString> description;  // at most 400 characters
    std::optional<QString> site;         // at most 80 characters
    std::optional<QUrl> imageURL;        // absolute, http or https
    std::optional<QByteArray> image;

    // Nothing worth showing: no title, no description, no picture (the site's
    // name and the picture's address alone do not count).
    bool isEmpty() const { return !title && !description && !image; }
    bool operator==(const Found& other) const = default;
};

}  // namespace wendle::LinkPreview
