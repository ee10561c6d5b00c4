#pragma once
#include <QString>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

// One field of the objects the model holds by id (the card sessions, the known
// drives, the drive sessions) as the views read it: a map from id to value whose
// entries are the objects holding a value, in id order. It reads them in place
// (never a copy) and cannot change them; the model hands it out by value, and
// iterators of two such values over the same field compare as one.
// The field is a data member or a getter (std::invoke reads either).
template <class T, class Owner, class Field = std::optional<T> Owner::*>
class ValuesById {
public:
    using Owners = std::map<QString, std::unique_ptr<Owner>>;
    using Member = Field;

    // An entry: the id and its value (a reference into its owner).
    struct Entry {
        const QString& first;
        const T& second;
    };

    class const_iterator {
    public:
        using Base = typename Owners::const_iterator;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;
        struct Arrow {
            Entry entry;
            const Entry* operator->() const { return &entry; }
        };

        const_iterator() = default;
        const_iterator(Base at, Base end, Member member) : at_(at), end_(end), member_(member) { skip(); }
        Entry operator*() const { return {at_->first, *std::invoke(member_, *at_->second)}; }
        Arrow operator->() const { return {**this}; }
        const_iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        void skip() {
            while (at_ != end_ && !std::invoke(member_, *at_->second)) ++at_;
        }
        Base at_{};
        Base end_{};
        Member member_{};
    };
    using iterator = const_iterator;

    ValuesById(const Owners& owners, Member member) : owners_(&owners), member_(member) {}

    const_iterator begin() const { return {owners_->begin(), owners_->end(), member_}; }
    const_iterator end() const { return {owners_->end(), owners_->end(), member_}; }
    const_iterator find(const QString& id) const {
        const auto at = owners_->find(id);
        return at != owners_->end() && std::invoke(member_, *at->second) ? const_iterator(at, owners_->end(), member_) : end();
    }
    bool contains(const QString& id) const { return find(id) != end(); }
    std::size_t count(const QString& id) const { return contains(id) ? 1 : 0; }
    bool empty() const { return begin() == end(); }
    std::size_t size() const { return std::size_t(std::distance(begin(), end())); }
    const T& at(const QString& id) const {
        const auto found = find(id);
        if (found == end()) throw std::out_of_range("no such id");
        return found->second;
    }

    // The values as a plain map (a copy).
    std::map<QString, T> snapshot() const {
        std::map<QString, T> copy;
        for (const auto& [id, value] : *this) copy.emplace(id, value);
        return copy;
    }
    bool operator==(const std::map<QString, T>& values) const { return snapshot() == values; }

private:
    const Owners* owners_;
    Member member_;
};
