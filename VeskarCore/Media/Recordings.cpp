/*
 * Turns recordings into JSON pairs of start and end, in the order given, and reads such pairs back
 * with their shape checked.
 */
#include "VeskarCore/Media/Recordings.h"

#include "Common/JsonRecord.h"

namespace Recordings {

Json toJson(const std::vector<CameraBody::Span>& recordings) {
    Json out = Json::array();
    for (const auto& [start, end] : recordings) out.push_back(Json::array({JsonRecord::put(start), JsonRecord::put(end)}));
    return out;
}

std::vector<CameraBody::Span> fromJson(const Json& j) {
    return JsonKit::readList(j, [](const Json& s) {
        if (!s.is_array() || s.size() != 2) JsonKit::fail("a recording is a start and an end");
        const auto start = JsonRecord::get<Date>(s[0]), end = JsonRecord::get<Date>(s[1]);
        // Equal times pass, so a recording of no length is kept.
        if (end < start) JsonKit::fail("a recording ends before it starts");
        return CameraBody::Span{start, end};
    });
}

}  // namespace Recordings
