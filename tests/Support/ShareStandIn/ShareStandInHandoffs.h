#pragma once
#include <map>
#include <string>

namespace httplib {
struct Response;
}

namespace shareStandIn {

// SHA-256 of the bytes as 64 lower-case hexadecimal digits (OpenSSL's).
std::string sha256HexOf(const std::string& bytes);

// A request's body as it arrived, and its SHA-256 (as sha256HexOf gives it),
// summed before the stand-in takes its lock: one upload being checked never
// holds up the others.
struct Body {
    std::string bytes;
    std::string sha256;
};

// The stand-in's routes for boards moved between the user's computers:
// sealed pieces kept by name (a put whose bytes hash otherwise is refused),
// and one listing per board, stamped "sentAt" when it is put. The stand-in
// calls it under its own lock.
class HandoffRoutes {
public:
    // False when the request is not one of these routes. A piece that is
    // kept is moved out of the body.
    bool serve(const std::string& method, const std::string& path, Body& body, httplib::Response& res);

    std::map<std::string, std::string> pieces;  // name -> sealed bytes
    struct Listing {
        std::string from, label, box, sentAt;
        long long bytes = 0;
    };
    std::map<std::string, Listing> listings;  // board id -> listing
};

}  // namespace shareStandIn
