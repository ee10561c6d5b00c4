#pragma once
#include <QString>
#include <exception>
#include <optional>

namespace wendle {

// The key both of the user's computers hold to move boards between them:
// 32 random bytes written as 43 base64url characters. It is made on one
// computer, shown once, and typed or pasted on the other. Only such a made
// key is taken: a typed passphrase would let whoever holds the sealed boxes
// test guesses against them at leisure.
//
// It is kept like every secret of the program (KeptSecret: the desktop
// keyring, else a 0600 file), never in the settings, a board or a log.
namespace HandoffKey {

inline constexpr int kLength = 43;

// A new key from the system's random source; nothing is kept.
QString make();
// The key in pasted text (spaces and line breaks anywhere ignored), or none
// when the rest is not exactly a key of this form.
std::optional<QString> fromPasted(const QString& text);

// The key this computer keeps, or none.
std::optional<QString> kept();
// As kept(), telling a key file that is there and gives no key (it cannot be
// read, or holds damaged text; left as it is) from no key kept.
struct Kept {
    std::optional<QString> key;
    bool unreadable = false;
};
Kept look();
// Thrown where the key is needed and the key file is there but gives none:
// it may be the only copy of the key, so it is neither no key nor replaced.
class Unreadable : public std::exception {
public:
    const char* what() const noexcept override;
};
// Keeps the key in place of any other; false when it could not be kept.
bool keep(const QString& key);
// This computer keeps no key any more; false when one is still kept.
bool forget();

}  // namespace HandoffKey

}  // namespace wendle
