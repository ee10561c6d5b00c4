/*
 * Builds messages along two paths: a notice goes straight to the constructor without a kind, while
 * the failure makers take a caught error apart into kind and text. ModelFailure supplies both
 * parts and MessageWords turns the text into the sentence.
 */
#include "VeskarModel/ModelMessage.h"

#include "VeskarModel/MessageWords.h"

#include <utility>

ModelMessage::ModelMessage(std::optional<FailureKind> kind, QString subject, QString sentence)
    : kind_(kind), subject_(std::move(subject)), sentence_(std::move(sentence)) {}

// The sentence comes first here but last in the constructor; both are QString, so a swap would
// still compile.
ModelMessage ModelMessage::notice(QString sentence, QString subject) {
    return ModelMessage(std::nullopt, std::move(subject), std::move(sentence));
}

ModelMessage ModelMessage::failure(FailureKind kind, QString subject, QString sentence) {
    return ModelMessage(kind, std::move(subject), std::move(sentence));
}

// The kind is needed twice, for the message and for choosing its words.
ModelMessage ModelMessage::failed(const std::exception_ptr& error, const QString& name) {
    const FailureKind kind = ModelFailure::of(error);
    return failure(kind, name, MessageWords::failed(kind, name, ModelFailure::detail(error)));
}

ModelMessage ModelMessage::notCheckedAfterCopy(const std::exception_ptr& error, const QString& name) {
    return failure(ModelFailure::of(error), name, MessageWords::notCheckedAfterCopy(name, ModelFailure::detail(error)));
}

// The subject stays empty, as no drive or project is concerned.
ModelMessage ModelMessage::settingNotSaved(const std::exception_ptr& error) {
    return failure(ModelFailure::of(error), {}, MessageWords::settingNotSaved(ModelFailure::detail(error)));
}

ModelMessage ModelMessage::notMade(const std::exception_ptr& error, const QString& subject) {
    return failure(ModelFailure::of(error), subject, MessageWords::notMade(ModelFailure::detail(error)));
}
