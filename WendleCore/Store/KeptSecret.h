#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace wendle {

// A secret this user's programs keep between runs (a sealing key): in the
// desktop keyring when one answers, else in a file only its owner may read
// (0600) in the application's own data folder, outside the planning store.
// The secret is text; it never reaches a log, the settings or a board.
//
// Any thread may use one; the file is written whole or not at all.
class KeptSecret {
public:
    // `use` names the secret in the keyring; `label` is what the keyring
    // shows; `fileName` lives in the application's data folder.
    KeptSecret(QString use, QString label, QString fileName);

    // Tells a usable secret from damaged text; none: any text is usable.
    using Check = std::function<bool(const QByteArray&)>;

    // The kept secret that passes the check: the keyring's, else the file's;
    // nothing when neither holds one. One kept or forgotten while the keyring
    // was away is the file's (or none) until the keyring answers, which then
    // takes it (or lets its own go); only once the file is gone does that mean
    // none: a file that cannot be read (logged) gives none for now, and the
    // keyring and the file are left as they are.
    std::optional<QByteArray> read(const Check& usable = {}) const;
    // What `look` and `readOrMake` find: the secret, or why there is none.
    struct Found {
        std::optional<QByteArray> secret;
        // None because a key file is there that gives no usable secret (it
        // cannot be read, or holds damaged text; logged). Nothing was made or
        // changed in its place.
        bool fileUnusable = false;
    };
    // As `read`, telling a file that gives no secret from none kept.
    Found look(const Check& usable = {}) const;
    // The kept secret, or `make`'s kept in its place (the keyring when it
    // answers and keeps it, else the file, never replacing one another run
    // made meanwhile: that one is read instead). Nothing when it cannot be
    // kept. A key file that is there and cannot be used now is never
    // replaced, whether it holds the secret kept last (kept while the keyring
    // was away) or one made while the keyring was away: it may be the only
    // copy, and what it sealed would be lost for good. Then nothing is made,
    // and `fileUnusable` says so, unless `besideUnusable`: then a new one
    // goes into the keyring beside the file (left as it is, and read again by
    // `readAll` once it reads), except when the file holds the secret kept
    // last; with the keyring away nothing is made.
    Found readOrMake(const std::function<QByteArray()>& make, const Check& usable = {},
                     bool besideUnusable = false) const;
    // Every kept secret that passes the check, the one `read` gives first. A
    // secret made while the keyring was away stays in the file beside the
    // keyring's older one: what either sealed must still open.
    std::vector<QByteArray> readAll(const Check& usable = {}) const;
    // Keeps `secret` in place of any other: in the keyring (and then the file
    // goes), else the file, marked as newer than what the keyring holds. False
    // when neither could keep it.
    bool keep(const QByteArray& secret) const;
    // Removes it from the keyring and the file; with the keyring away, what
    // it holds is marked as forgotten and goes once it answers. False when
    // one still holds it.
    bool forget() const;

    QString filePath() const;

private:
    // The file's secret; none when there is no file, or when the file is there
    // and cannot be read or holds damaged text (`fileUnusable`, logged).
    Found fromFile(const Check& usable) const;
    // Writes the file under a hidden name and links or renames it into place.
    bool writeFile(const QByteArray& secret, bool replace) const;
    // Beside the file: what the keyring holds is older than the file (or than
    // forgetting), and is replaced (or removed) once it answers.
    QString staleMarkPath() const;
    bool markKeyringStale() const;
    // The keyring holds what is kept: the file and the mark go.
    void keyringCaughtUp() const;

    QString use_;
    QString label_;
    QString fileName_;
};

}  // namespace wendle
