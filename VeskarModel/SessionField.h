#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// One field of a kind of session (a card's, a drive's), read as a map from
// id to value: its entries are the sessions whose field holds a value, in id
// order. Writing through operator[] opens the id's session when it has none;
// erasing empties the field and leaves the rest of the session alone.
template <class Session, class T>
class SessionField {
public:
    using Sessions = std::map<QString, std::unique_ptr<Session>>;
    using Member = std::optional<T> Session::*;

    // An entry: the card id and its value (a reference into the session).
    template <bool Const>
    struct Entry {
        const QString& first;
        std::conditional_t<Const, const T&, T&> second;
    };

    template <bool Const>
    class Iterator {
    public:
        using Base = std::conditional_t<Const, typename Sessions::const_iterator, typename Sessions::iterator>;
        using value_type = Entry<Const>;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;
        struct Arrow {
            Entry<Const> entry;
            const Entry<Const>* operator->() const { return &entry; }
        };

        Iterator() = default;
        Iterator(Base at, Base end, Member member) : at_(at), end_(end), member_(member) { skip(); }
        Entry<Const> operator*() const { return {at_->first, *((*at_->second).*member_)}; }
        Arrow operator->() const { return {**this}; }
        Iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        Base base() const { return at_; }

    private:
        void skip() {
            while (at_ != end_ && !((*at_->second).*member_)) ++at_;
        }
        Base at_{};
        Base end_{};
        Member member_ = nullptr;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    SessionField(Sessions& sessions, Member member) : sessions_(&sessions), member_(member) {}
    SessionField(const SessionField&) = delete;
    SessionField& operator=(const SessionField&) = delete;

    iterator begin() { return {sessions_->begin(), sessions_->end(), member_}; }
    iterator end() { return {sessions_->end(), sessions_->end(), member_}; }
    const_iterator begin() const { return {cs().begin(), cs().end(), member_}; }
    const_iterator end() const { return {cs().end(), cs().end(), member_}; }

    iterator find(const QString& id) {
        const auto at = sessions_->find(id);
        return at != sessions_->end() && (*at->second).*member_ ? iterator(at, sessions_->end(), member_) : end();
    }
    const_iterator find(const QString& id) const {
        const auto at = cs().find(id);
        return at != cs().end() && (*at->second).*member_ ? const_iterator(at, cs().end(), member_) : end();
    }
    bool contains(const QString& id) const { return find(id) != end(); }
    std::size_t count(const QString& id) const { return contains(id) ? 1 : 0; }
    bool empty() const { return begin() == end(); }
    std::size_t size() const { return std::size_t(std::distance(begin(), end())); }

    T& at(const QString& id) {
        const auto found = find(id);
        if (found == end()) throw std::out_of_range("no such session");
        return found->second;
    }
    const T& at(const QString& id) const {
        const auto found = find(id);
        if (found == end()) throw std::out_of_range("no such session");
        return found->second;
    }
    // The card's value, made (value-initialised) when it has none.
    T& operator[](const QString& id) {
        std::unique_ptr<Session>& session = (*sessions_)[id];
        if (!session) session = std::make_unique<Session>(id);
        std::optional<T>& slot = (*session).*member_;
        if (!slot) {
            // A generation counter starts where no earlier session of its kind
            // reached, so work of a card that was pulled and plugged in again
            // can never pass for the new session's.
            if constexpr (std::is_same_v<T, int64_t> && requires(const Session& s) { s.firstGeneration(); }) {
                slot.emplace(session->firstGeneration());
            } else {
                slot.emplace();
            }
        }
        return *slot;
    }

    std::pair<iterator, bool> insert_or_assign(const QString& id, T value) {
        const bool had = contains(id);
        (*this)[id] = std::move(value);
        return {find(id), !had};
    }

    std::size_t erase(const QString& id) {
        const auto at = sessions_->find(id);
        if (at == sessions_->end() || !((*at->second).*member_)) return 0;
        ((*at->second).*member_).reset();
        return 1;
    }
    iterator erase(iterator at) {
        auto next = at;
        ++next;
        ((*at.base()->second).*member_).reset();
        return next;
    }
    void clear() {
        for (auto& [id, session] : *sessions_) ((*session).*member_).reset();
    }

    // The values as a plain map (a copy).
    std::map<QString, T> snapshot() const {
        std::map<QString, T> copy;
        for (const auto& [id, value] : *this) copy.emplace(id, value);
        return copy;
    }
    // Sets the field of every card to the value in `values`, emptying the others.
    void assign(const std::map<QString, T>& values) {
        clear();
        for (const auto& [id, value] : values) (*this)[id] = value;
    }
    SessionField& operator=(const std::map<QString, T>& values) {
        assign(values);
        return *this;
    }
    bool operator==(const std::map<QString, T>& values) const { return snapshot() == values; }

private:
    const Sessions& cs() const { return *sessions_; }
    Sessions* sessions_;
    Member member_;
};
