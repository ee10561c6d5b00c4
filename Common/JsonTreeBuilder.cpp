#include "Common/JsonTreeBuilder.h"

#include <string_view>
#include <unordered_map>

namespace JsonKit {

bool TreeBuilder::place(Json&& value) {
    if (open_.empty()) {
        root_ = std::move(value);
        slot_ = &root_;
        return true;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
        parent.get_ref<Json::array_t&>().push_back(std::move(value));
        slot_ = &parent.get_ref<Json::array_t&>().back();
    } else {
        *slot_ = std::move(value);
    }
    return true;
}

bool TreeBuilder::open(Json&& container) {
    repeatsUnchecked_.push_back(false);
    // open_ holds the levels around this one: the top-level value is level 1.
    if (open_.size() >= static_cast<std::size_t>(kNestingLimit)) {
        tooDeep_ = true;
        return false;
    }
    place(std::move(container));
    open_.push_back(slot_);
    return true;
}

bool TreeBuilder::null() { return place(Json(nullptr)); }
bool TreeBuilder::boolean(bool value) { return place(Json(value)); }
bool TreeBuilder::number_integer(Json::number_integer_t value) { return place(Json(value)); }
bool TreeBuilder::number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
bool TreeBuilder::number_float(Number value, const std::string&) { return place(Json(value)); }
bool TreeBuilder::string(std::string& value) { return place(Json(std::move(value))); }
bool TreeBuilder::binary(Json::binary_t& value) { return place(Json::binary(std::move(value))); }

bool TreeBuilder::start_object(std::size_t) { return open(Json::object()); }
bool TreeBuilder::start_array(std::size_t) { return open(Json::array()); }

bool TreeBuilder::key(std::string& name) {
    // Objects keep their keys in the order of the text. A repeated key keeps
    // its first place and its last value. Small objects look for a repeat at
    // once; a large one is searched once, when it closes, so a hostile object
    // of many keys costs no more than its size.
    auto& object = open_.back()->get_ref<Json::object_t&>();
    if (object.size() < kSearchedAtOnce) {
        for (auto& entry : object)
            if (entry.first == name) {
                slot_ = &entry.second;
                return true;
            }
    } else {
        repeatsUnchecked_.back() = true;
    }
    object.emplace_back(std::move(name), Json());
    slot_ = &object.back().second;
    return true;
}

bool TreeBuilder::end_object() {
    if (repeatsUnchecked_.back()) dropRepeats(open_.back()->get_ref<Json::object_t&>());
    return end_array();
}

bool TreeBuilder::end_array() {
    open_.pop_back();
    repeatsUnchecked_.pop_back();
    return true;
}

void TreeBuilder::dropRepeats(Json::object_t& object) {
    std::unordered_map<std::string_view, std::size_t> seen;
    seen.reserve(object.size());
    bool repeated = false;
    for (std::size_t i = 0; i < object.size() && !repeated; ++i) repeated = !seen.emplace((object.begin() + static_cast<std::ptrdiff_t>(i))->first, i).second;
    if (!repeated) return;
    Json::object_t kept;
    kept.reserve(object.size());
    seen.clear();
    for (auto& entry : object) {
        const auto [at, fresh] = seen.emplace(entry.first, kept.size());
        if (fresh) kept.emplace_back(entry.first, std::move(entry.second));
        else (kept.begin() + static_cast<std::ptrdiff_t>(at->second))->second = std::move(entry.second);
    }
    object = std::move(kept);
}

bool TreeBuilder::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

}  // namespace JsonKit
