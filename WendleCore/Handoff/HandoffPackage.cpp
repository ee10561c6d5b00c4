#include "WendleCore/Handoff/HandoffPackage.h"

#include "Common/JsonRecord.h"

namespace wendle {

namespace {

constexpr auto handoffPackageFields = JsonRecord::fields(
    JsonRecord::field("version", &HandoffPackage::version), JsonRecord::field("project", &HandoffPackage::project),
    JsonRecord::field("boards", &HandoffPackage::boards), JsonRecord::field("files", &HandoffPackage::files));

}  // namespace

qint64 HandoffPackage::bytes() const {
    qint64 sum = 0;
    for (const HandoffFile& f : files) sum += f.size;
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
    auto package = JsonKit::readText<HandoffPackage>(std::string_view(text.data(), std::size_t(text.size())));
    if (!package) return package;
    if (package->version != kVersion)
        return JsonKit::Problem{"version", "a package of another version"};
    if (package->project != project)
        return JsonKit::Problem{"project", "a package of another project"};
    return package;
}

}  // namespace wendle
