#pragma once
#include "Common/JsonKit.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace wendle {

// A list of values that copies in constant time: copies share the list and
// every element until one of them changes. A change unshares the list's cells
// (one pointer each) and only the elements it touches, so a board copied for
// undo and then edited in one card costs that card.
//
// Reading through a const list never copies anything; the address of an
// element seen through two lists is the same while they share it. Access
// through a non-const list (operator[], iterators, front, back) is taken as a
// write: it gives that element to this list alone first. Read a list through
// a const reference when nothing is changed, and find an element with
// indexWhere before editing it. A reference taken through a non-const list is
// good until the list is next copied or changed in size.
template <class T>
class SharedList {
    using Cell = std::shared_ptr<T>;
    using Cells = std::vector<Cell>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const T& operator*() const { return **at_; }
        const T* operator->() const { return at_->get(); }
        const T& operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() { ++at_; return *this; }
        const_iterator operator++(int) { auto was = *this; ++at_; return was; }
        const_iterator& operator--() { --at_; return *this; }
        const_iterator operator--(int) { auto was = *this; --at_; return was; }
        const_iterator& operator+=(difference_type n) { at_ += n; return *this; }
        const_iterator& operator-=(difference_type n) { at_ -= n; return *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

    private:
        friend class SharedList;
        explicit const_iterator(typename Cells::const_iterator at) : at_(at) {}
        typename Cells::const_iterator at_{};
    };

    // Each element reached through it is made this list's own first.
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        iterator() = default;
        T& operator*() const { return list_->own(index_); }
        T* operator->() const { return &list_->own(index_); }
        T& operator[](difference_type n) const { return list_->own(index_ + n); }
        iterator& operator++() { ++index_; return *this; }
        iterator operator++(int) { auto was = *this; ++index_; return was; }
        iterator& operator--() { --index_; return *this; }
        iterator operator--(int) { auto was = *this; --index_; return was; }
        iterator& operator+=(difference_type n) { index_ += n; return *this; }
        iterator& operator-=(difference_type n) { index_ -= n; return *this; }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b) { return a.index_ - b.index_; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.index_ <=> b.index_; }
        operator const_iterator() const { return list_->cbegin() + index_; }

    private:
        friend class SharedList;
        iterator(SharedList* list, difference_type index) : list_(list), index_(index) {}
        SharedList* list_ = nullptr;
        difference_type index_ = 0;
    };

    SharedList() = default;
    SharedList(std::initializer_list<T> values) : SharedList(values.begin(), values.end()) {}
    SharedList(const std::vector<T>& values) : SharedList(values.begin(), values.end()) {}
    SharedList(std::vector<T>&& values) {
        Cells cells;
        cells.reserve(values.size());
        for (T& v : values) cells.push_back(std::make_shared<T>(std::move(v)));
        keep(std::move(cells));
    }
    template <std::input_iterator I>
    SharedList(I first, I last) {
        Cells cells;
        for (; first != last; ++first) cells.push_back(std::make_shared<T>(*first));
        keep(std::move(cells));
    }

    size_type size() const { return cells_ ? cells_->size() : 0; }
    bool empty() const { return size() == 0; }

    const T& operator[](size_type i) const { return *(*cells_)[i]; }
    T& operator[](size_type i) { return own(difference_type(i)); }
    const T& at(size_type i) const { return *checkedCells().at(i); }
    T& at(size_type i) {
        (void)checkedCells().at(i);
        return own(difference_type(i));
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }
    T& front() { return (*this)[0]; }
    T& back() { return (*this)[size() - 1]; }

    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }
    const_iterator cbegin() const { return const_iterator(cells_ ? cells_->cbegin() : noCells().cbegin()); }
    const_iterator cend() const { return const_iterator(cells_ ? cells_->cend() : noCells().cend()); }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, difference_type(size())); }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator(begin()); }
    std::reverse_iterator<iterator> rbegin() { return std::reverse_iterator(end()); }
    std::reverse_iterator<iterator> rend() { return std::reverse_iterator(begin()); }

    // The first index whose element meets `pred`, read without copying.
    template <class Pred>
    std::optional<size_type> indexWhere(Pred&& pred) const {
        for (size_type i = 0; i < size(); ++i)
            if (pred((*this)[i])) return i;
        return std::nullopt;
    }

    // The first element meeting `pred`, found without copying; through a
    // non-const list it is made this list's own. Null when none meets it.
    template <class Pred>
    const T* firstWhere(Pred&& pred) const {
        const auto at = indexWhere(pred);
        return at ? &(*this)[*at] : nullptr;
    }
    template <class Pred>
    T* firstWhere(Pred&& pred) {
        const auto at = std::as_const(*this).indexWhere(pred);
        return at ? &own(difference_type(*at)) : nullptr;
    }
    // `edit` on every element meeting `pred`; only those are made this list's
    // own. Gives how many there were.
    template <class Pred, class Edit>
    size_type editWhere(Pred&& pred, Edit&& edit) {
        size_type n = 0;
        for (size_type i = 0; i < size(); ++i)
            if (pred(std::as_const(*this)[i])) {
                edit(own(difference_type(i)));
                ++n;
            }
        return n;
    }

    // The elements as a plain vector of copies.
    std::vector<T> values() const { return std::vector<T>(begin(), end()); }

    void reserve(size_type n) { cells().reserve(n); }
    void clear() { cells_.reset(); }
    void push_back(const T& v) { cells().push_back(std::make_shared<T>(v)); }
    void push_back(T&& v) { cells().push_back(std::make_shared<T>(std::move(v))); }
    template <class... A>
    T& emplace_back(A&&... args) {
        Cells& s = cells();
        s.push_back(std::make_shared<T>(std::forward<A>(args)...));
        return *s.back();
    }
    void pop_back() { cells().pop_back(); }

    iterator insert(const_iterator pos, const T& v) {
        const difference_type at = pos - cbegin();
        Cells& s = cells();
        s.insert(s.begin() + at, std::make_shared<T>(v));
        return iterator(this, at);
    }
    iterator insert(const_iterator pos, T&& v) {
        const difference_type at = pos - cbegin();
        Cells& s = cells();
        s.insert(s.begin() + at, std::make_shared<T>(std::move(v)));
        return iterator(this, at);
    }
    template <std::input_iterator I>
    iterator insert(const_iterator pos, I first, I last) {
        const difference_type at = pos - cbegin();
        Cells added;
        for (; first != last; ++first) added.push_back(std::make_shared<T>(*first));
        Cells& s = cells();
        s.insert(s.begin() + at, added.begin(), added.end());
        return iterator(this, at);
    }
    iterator insert(const_iterator pos, std::initializer_list<T> values) {
        return insert(pos, values.begin(), values.end());
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const difference_type from = first - cbegin();
        const difference_type to = last - cbegin();
        if (from == to) return iterator(this, from);
        Cells& s = cells();
        s.erase(s.begin() + from, s.begin() + to);
        return iterator(this, from);
    }
    // Removes every element meeting `pred`, read without copying; gives how many.
    template <class Pred>
    size_type removeIf(Pred&& pred) {
        if (!indexWhere(pred)) return 0;
        Cells& s = cells();
        const auto gone = std::remove_if(s.begin(), s.end(), [&](const Cell& e) { return pred(std::as_const(*e)); });
        const size_type n = size_type(s.end() - gone);
        s.erase(gone, s.end());
        return n;
    }
    template <class Pred>
    friend size_type erase_if(SharedList& list, Pred pred) {
        return list.removeIf(pred);
    }

    // Equal sizes and equal elements; an element shared by both is equal
    // without being compared.
    bool operator==(const SharedList& o) const {
        if (cells_ == o.cells_) return true;
        if (size() != o.size()) return false;
        for (size_type i = 0; i < size(); ++i) {
            const Cell& a = (*cells_)[i];
            const Cell& b = (*o.cells_)[i];
            if (a != b && !(*a == *b)) return false;
        }
        return true;
    }

    // The same form as a vector of the elements: an array of their JSON.
    JsonKit::Json toJson() const {
        JsonKit::Json out = JsonKit::Json::array();
        out.template get_ref<JsonKit::Json::array_t&>().reserve(size());
        for (const T& e : *this) out.push_back(e.toJson());
        return out;
    }
    static SharedList fromJson(const JsonKit::Json& j) {
        return SharedList(JsonKit::readList(j, [](const JsonKit::Json& e) { return T::fromJson(e); }));
    }

private:
    static const Cells& noCells() {
        static const Cells none;
        return none;
    }
    const Cells& checkedCells() const { return cells_ ? *cells_ : noCells(); }
    void keep(Cells&& s) {
        if (!s.empty()) cells_ = std::make_shared<Cells>(std::move(s));
    }
    // The cells, this list's alone.
    Cells& cells() {
        if (!cells_) cells_ = std::make_shared<Cells>();
        else if (cells_.use_count() != 1) cells_ = std::make_shared<Cells>(*cells_);
        return *cells_;
    }
    // The element at `i`, this list's alone.
    T& own(difference_type i) {
        Cell& e = cells()[std::size_t(i)];
        if (e.use_count() != 1) e = std::make_shared<T>(std::as_const(*e));
        return *e;
    }

    std::shared_ptr<Cells> cells_;
};

}  // namespace wendle
