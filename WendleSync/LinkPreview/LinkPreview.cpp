/*
 * Fetches each preview with a new PreviewFetch that lasts one call.
 */
#include "WendleSync/LinkPreview/LinkPreview.h"

namespace wendle::LinkPreview {

Outcome fetch(const QUrl& address, const std::atomic<bool>& stop) { return PreviewFetch().fetch(address, stop); }

}  // namespace wendle::LinkPreview
