#pragma once
#include <map>
#include <string>

namespace httplib {
struct Response;
}

namespace shareStandIn {

// SHA-256 of the bytes as 64 lower-case hexadecimal digits (OpenSSL's, quick
// enough that checking a big upload never holds the stand-in up).
std::string sha256HexOf(const std::string& bytes);

// The stand-in's routes for boards moved between the user's computers:
// sealed pieces kept by name (a put whose bytes hash otherwise is refused),
// and one listing per board, stamped "sentAt" when it is put. The stand-in
// calls it under its own lock.
class HandoffRoutes {
public:
    // False when the request is not one of these routes.
    bool serve(const std::string& method, const std::string& path, const std::string& body, httplib::Response& res);

    std::map<std::string, std::string> pieces;  // name -> sealed bytes
    struct Listing {
        std::string from, label, box, sentAt;
        long long bytes = 0;
    };
    std::map<std::string, Listing> listings;  // board id -> listing
};

}  // namespace shareStandIn
