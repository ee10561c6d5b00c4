#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <memory>

namespace wendle {

// One sealed box (HandoffLock's form: nonce, cipher text, tag) opened in its
// own bytes while they arrive: each run is opened as soon as it is known not
// to be part of the tag, and the tag is checked once the last byte is there.
// Until `finish` returns, nothing opened may be trusted or kept. Made by
// HandoffLock::opening(); used by one thread at a time, for one box.
class HandoffOpening {
public:
    // `key`: the lock's cipher key (HandoffLock::kKeyBytes).
    explicit HandoffOpening(QByteArrayView key);
    ~HandoffOpening();
    HandoffOpening(HandoffOpening&&) noexcept;
    HandoffOpening& operator=(HandoffOpening&&) noexcept;

    // `box` holds the box's first `arrived` bytes, those given before among
    // them; opens in place what lies after the nonce and at least a tag's
    // length before the end, beyond what was opened before.
    void advance(char* box, qsizetype arrived);
    // The box is whole at `size` bytes: the rest is opened and the tag
    // checked. Throws HandoffLock::Problem (tooShort; notAuthentic, with
    // every opened byte wiped). The plain bytes are then those after the nonce.
    void finish(char* box, qsizetype size);
    // How many bytes of cipher text are opened so far.
    qsizetype opened() const { return opened_; }
    // Wipes what was opened: for a box refused for another reason.
    void wipe(char* box);
    // The plain bytes of a box finished in its own bytes: those after the
    // nonce and before the tag (only the array's ends move).
    static QByteArray plainOf(QByteArray box);
    // The same bytes where they lie in the box: its memory can take another
    // box later.
    static QByteArrayView plainIn(const QByteArray& box);

private:
    struct Cipher;
    std::unique_ptr<Cipher> cipher_;
    bool started_ = false;
    qsizetype opened_ = 0;
};

}  // namespace wendle
