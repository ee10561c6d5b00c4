#include "Common/JsonTreeBuilder.h"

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
    // A repeated key: the last one is the one kept.
    slot_ = &open_.back()->get_ref<Json::object_t&>()[std::move(name)];
    return true;
}

bool TreeBuilder::end_object() {
    open_.pop_back();
    return true;
}

bool TreeBuilder::end_array() {
    open_.pop_back();
    return true;
}

bool TreeBuilder::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

}  // namespace JsonKit
