/*
 * Makes hidden names with a random tail and recognises them again by their leading dot and their
 * ending.
 */
#include "WendleCore/Store/HiddenNames.h"

#include "WendleCore/Store/PasswordSeal.h"

namespace wendle::HiddenNames {

namespace {
constexpr qsizetype kTail = 12;
// A `what` that has no entry here gives names which `isOurs` refuses.
constexpr const char* kWhats[] = {".saving-", ".part-"};
}  // namespace

QByteArray make(const QByteArray& name, const char* what) {
    return "." + name + "." + what + "-" + PasswordSeal::randomBytes(kTail / 2).toHex();
}

bool isOurs(const QByteArray& name) {
    if (!name.startsWith('.') || name.size() <= 1 + kTail) return false;
    for (const char c : name.right(kTail))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    const QByteArray head = name.chopped(kTail);
    for (const char* what : kWhats) {
        // "..part-" has 7 characters, not more than 1 + 6, and is refused; ".a.part-" has 8 and
        // passes.
        const QByteArray w(what);
        // Something must stand between the leading dot and what the writer did.
        if (head.endsWith(w) && head.size() > 1 + w.size()) return true;
    }
    return false;
}

}  // namespace wendle::HiddenNames
