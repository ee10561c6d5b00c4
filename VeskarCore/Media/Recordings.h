#pragma once
#include "Common/Json.h"
#include "VeskarCore/Media/CameraBody.h"

#include <vector>

// Recordings as stored: a list of [start, end] pairs, seconds since 2001.
// Reading refuses any other shape and a recording that ends before it starts
// (JsonKit::ReadError naming the recording).
namespace Recordings {
Json toJson(const std::vector<CameraBody::Span>& recordings);
std::vector<CameraBody::Span> fromJson(const Json& j);
}  // namespace Recordings
