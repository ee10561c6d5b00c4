#pragma once
#include "VeskarModel/ModelFailure.h"

#include <QString>
#include <exception>
#include <optional>

// The one-line message the model shows (the main window's message area, the
// tray popover, the settings window): its kind, whom it is about and the
// sentence the user reads. A notice has no kind: nothing failed, it says what
// to do next or why a request was turned down. A failure carries the kind of
// the error behind it, so whoever acts on a message switches on the kind and
// never reads the sentence. Sentences of failures come from MessageWords.
class ModelMessage {
public:
    // What to do next, or why a request was turned down.
    static ModelMessage notice(QString sentence, QString subject = {});
    // A step failed with an error of `kind`.
    static ModelMessage failure(FailureKind kind, QString subject, QString sentence);
    // A failed step about the card or drive `name`, told from the error caught:
    // its kind, and its text as MessageWords::failed says it.
    static ModelMessage failed(const std::exception_ptr& error, const QString& name);
    // A card copied that could not be read or checked again after its copy,
    // told from the error caught as MessageWords::notCheckedAfterCopy says it.
    static ModelMessage notCheckedAfterCopy(const std::exception_ptr& error, const QString& name);
    // Folders that were not made (`subject`: the project or folder), told from
    // the error caught as MessageWords::notMade says it.
    static ModelMessage notMade(const std::exception_ptr& error, const QString& subject);
    // A setting the user chose that could not be stored (it holds for this
    // run), told from the error caught as MessageWords::settingNotSaved says it.
    static ModelMessage settingNotSaved(const std::exception_ptr& error);

    // The failure's kind; none for a notice.
    const std::optional<FailureKind>& kind() const { return kind_; }
    // The card's or drive's name, or the project, the message is about; empty when none.
    const QString& subject() const { return subject_; }
    const QString& sentence() const { return sentence_; }

    friend bool operator==(const ModelMessage&, const ModelMessage&) = default;

private:
    ModelMessage(std::optional<FailureKind> kind, QString subject, QString sentence);

    std::optional<FailureKind> kind_;
    QString subject_;
    QString sentence_;
};
