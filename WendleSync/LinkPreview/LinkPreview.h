#pragma once
#include "WendleSync/LinkPreview/Found.h"
#include "WendleSync/LinkPreview/PreviewFetch.h"

#include <QUrl>
#include <atomic>

namespace wendle::LinkPreview {

using Outcome = PreviewFetch::Outcome;

// A link's preview from the public web, as the program fetches it (no test
// seams). Blocks its caller: run it on a worker.
Outcome fetch(const QUrl& address, const std::atomic<bool>& stop);

}  // namespace wendle::LinkPreview
