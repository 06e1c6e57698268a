#pragma once
// Ids given places in arrays: a month walks hundreds of thousands of rows by a few dense ids, where
// a map or a search a row costs more than the walk itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

// Two ids as one number, the first times 2^32 plus the second, as SQL's `A * 4294967296 + B`
// reads them out: a column fewer in rows read by the hundred thousand.
inline int64_t idPair(int32_t first, int32_t second) { return static_cast<int64_t>(first) * 4294967296LL + second; }
inline int32_t pairSecond(int64_t pair) { return static_cast<int32_t>(static_cast<uint32_t>(pair)); }
inline int32_t pairFirst(int64_t pair) { return static_cast<int32_t>((pair - pairSecond(pair)) >> 32); }

// Each of the distinct ids given at its place in their ascending order. Ids lying close together,
// as any file this program made numbers them, are placed by a table and need no sort; others by a
// sorted list.
class IdPlaces {
public:
    IdPlaces() = default;
    explicit IdPlaces(std::vector<int32_t> ids) {
        if (ids.empty()) return;
        const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
        const int64_t span = int64_t{*high} - *low + 1;
        if (span > 4 * static_cast<int64_t>(ids.size()) + 4096) {
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            ids_ = std::move(ids);
            return;
        }
        const int32_t first = *low;
        direct_.assign(static_cast<std::size_t>(span), -1);
        for (const int32_t id : ids) direct_[static_cast<std::size_t>(id - first)] = 0;
        for (std::size_t at = 0; at < direct_.size(); ++at) {
            if (direct_[at] < 0) continue;
            direct_[at] = static_cast<int32_t>(ids_.size());
            ids_.push_back(static_cast<int32_t>(first + static_cast<int64_t>(at)));
        }
    }
    std::size_t size() const { return ids_.size(); }
    int32_t id(std::size_t place) const { return ids_[place]; }
    // The place of the id, -1 when it is not among them.
    int32_t of(int32_t id) const {
        if (ids_.empty()) return -1;
        if (!direct_.empty()) {
            const int64_t at = int64_t{id} - ids_.front();
            return at >= 0 && at < static_cast<int64_t>(direct_.size()) ? direct_[static_cast<std::size_t>(at)] : -1;
        }
        const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
        return at != ids_.end() && *at == id ? static_cast<int32_t>(at - ids_.begin()) : -1;
    }

private:
    std::vector<int32_t> ids_;
    std::vector<int32_t> direct_;  // place by id - ids_.front()
};

// The place of a value in an ascending list, -1 when it is not in it. A table's rows come in runs of
// one value (a race's rows together): the last value asked for is remembered.
template <class T>
class RunPlaces {
public:
    explicit RunPlaces(const std::vector<T>& list) : list_(&list) {}
    int32_t of(const T& value) {
        if (asked_ && value == last_) return at_;
        const auto it = std::lower_bound(list_->begin(), list_->end(), value);
        asked_ = true;
        last_ = value;
        at_ = it != list_->end() && *it == value ? static_cast<int32_t>(it - list_->begin()) : -1;
        return at_;
    }

private:
    const std::vector<T>* list_;
    T last_{};
    int32_t at_ = -1;
    bool asked_ = false;
};

}  // namespace vt
