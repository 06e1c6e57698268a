#pragma once
// An ordered list that owns its entries, each optionally under a text key: reached by position
// (from 1) or by key, kept in the order added. A repeated key or a missing position or key is an
// error to the caller.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"

namespace vt::tactical {

template <class T>
class Keyed {
public:
    T& add(T value, const std::string& key) {
        if (!key.empty() && keys_.count(key)) raiseDuplicate(key);
        entries_.push_back(std::make_unique<T>(std::move(value)));
        keyOf_.push_back(key);
        if (!key.empty()) keys_[key] = entries_.back().get();
        return *entries_.back();
    }
    T& item(std::size_t position) const {
        if (position < 1 || position > entries_.size()) raiseMissing(std::to_string(position));
        return *entries_[position - 1];
    }
    T& item(const std::string& key) const {
        auto it = keys_.find(key);
        if (it == keys_.end()) raiseMissing(key);
        return *it->second;
    }
    T* find(const std::string& key) const {
        auto it = keys_.find(key);
        return it == keys_.end() ? nullptr : it->second;
    }
    bool contains(const std::string& key) const { return keys_.count(key) > 0; }
    void remove(std::size_t position) {
        item(position);
        if (!keyOf_[position - 1].empty()) keys_.erase(keyOf_[position - 1]);
        entries_.erase(entries_.begin() + static_cast<long>(position - 1));
        keyOf_.erase(keyOf_.begin() + static_cast<long>(position - 1));
    }
    void remove(const std::string& key) {
        item(key);
        for (std::size_t i = 0; i < keyOf_.size(); ++i)
            if (keyOf_[i] == key) return remove(i + 1);
    }
    void clear() {
        entries_.clear();
        keyOf_.clear();
        keys_.clear();
    }
    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    struct Iter {
        typename std::vector<std::unique_ptr<T>>::const_iterator it;
        T& operator*() const { return **it; }
        T* operator->() const { return it->get(); }
        Iter& operator++() { ++it; return *this; }
        bool operator!=(const Iter& o) const { return it != o.it; }
        bool operator==(const Iter& o) const { return it == o.it; }
    };
    Iter begin() const { return {entries_.begin()}; }
    Iter end() const { return {entries_.end()}; }

private:
    [[noreturn]] static void raiseDuplicate(const std::string& key) {
        throw VtError(457, kProgramSource, "This key is already associated with an element of this collection (" + key + ")");
    }
    [[noreturn]] static void raiseMissing(const std::string& which) {
        throw VtError(err::InvalidArgument, kProgramSource, "Invalid procedure call or argument (" + which + ")");
    }
    std::vector<std::unique_ptr<T>> entries_;
    std::vector<std::string> keyOf_;
    std::map<std::string, T*> keys_;
};

}  // namespace vt::tactical
