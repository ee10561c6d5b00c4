#pragma once
#include "WendleCore/Board/FreeCard.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace wendle {

// The web address a link card holds, read the same way by the model, the
// canvas and the shared page. Pure functions.
namespace WebAddress {

// The host (as displayHost shows it) of text that is an http or https
// address with a host and no whitespace; none otherwise.
std::optional<QString> looksLikeWebLink(const QString& text);

// The web address typed or pasted as `text`: trimmed, no whitespace inside;
// an http or https address as it is, else (no other scheme, not a "@handle")
// "https://" and the text, when its host has a dot and its last label is at
// least two letters of any script. None otherwise.
std::optional<QUrl> from(const QString& text);

// A card's address: from its detail, else from its title.
std::optional<QUrl> of(const FreeCard& card);

// The host as the card shows it: lower-cased, one leading "www." off; in its
// own script when each label is written in one (Japanese, Chinese or Korean
// may mix with Latin), else in its ASCII form ("xn--…"); empty for an
// address without a host.
QString displayHost(const QUrl& address);

// The absolute address as text, which `FreeCard::fetched` keeps.
QString absolute(const QUrl& address);

}  // namespace WebAddress
}  // namespace wendle
