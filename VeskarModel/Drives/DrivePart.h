#pragma once

// What of a plugged-in drive changed, as its work says when it lands: the
// registry tells its listeners which part of which drive to look at again.
enum class DrivePart {
    busy,            // the line of its read or check under way
    gettingToKnow,   // getting to know it: its progress, or that it ended
    fingerprinting,  // fingerprinting it as a backup drive
    settling,        // fingerprinting what the backup check asks of it
};
