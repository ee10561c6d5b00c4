/*
 * Writes a package as JSON text and reads it back through one field table. Reading parses first,
 * then refuses a package that parsed but does not fit: by version, then project, then sizes, and
 * the first mismatch is the one reported.
 */
#include "WendleCore/Handoff/HandoffPackage.h"

#include "Common/JsonRecord.h"

#include <QtNumeric>

namespace wendle {

namespace {

constexpr auto handoffPackageFields = JsonRecord::fields(
    JsonRecord::field("version", &HandoffPackage::version), JsonRecord::field("project", &HandoffPackage::project),
    JsonRecord::field("boards", &HandoffPackage::boards), JsonRecord::field("files", &HandoffPackage::files));

}  // namespace

std::optional<qint64> HandoffPackage::bytes() const {
    qint64 sum = 0;
    // A sum that overflowed is never returned. No files at all give 0, which is a size, not none.
    for (const HandoffFile& f : files)
        if (f.size < 0 || qAddOverflow(sum, f.size, &sum)) return std::nullopt;
    return sum;
}

JsonKit::Json HandoffPackage::toJson() const { return JsonRecord::write(*this, handoffPackageFields); }

HandoffPackage HandoffPackage::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<HandoffPackage>(j, handoffPackageFields);
}

JsonKit::Result<QByteArray> HandoffPackage::encode() const {
    auto text = JsonKit::dump(toJson());
    if (!text) return text.problem();
    return QByteArray::fromStdString(*text);
}

JsonKit::Result<HandoffPackage> HandoffPackage::decode(QByteArrayView text, const QUuid& project) {
    // The view carries its own length, so the text needs no terminating zero.
    auto package = JsonKit::readText<HandoffPackage>(std::string_view(text.data(), std::size_t(text.size())));
    if (!package) return package;
    if (package->version != kVersion)
        return JsonKit::Problem{"version", "a package of another version"};
    if (package->project != project)
        return JsonKit::Problem{"project", "a package of another project"};
    // Tests whether there is a total, not its value: 0 bytes passes.
    if (!package->bytes()) return JsonKit::Problem{"files", "file sizes no file can have"};
    return package;
}

}  // namespace wendle
