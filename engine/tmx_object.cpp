// A map object's flat dictionary: pairs sorted once when built, found by binary search.
#include "engine/tmx_object.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

TmxObject::TmxObject(std::initializer_list<value_type> entries) {
    std::vector<Entry> views;
    views.reserve(entries.size());
    for (const value_type& e : entries) views.push_back({e.first, e.second});
    assign(views);
}

void TmxObject::assign(std::vector<Entry>& entries) {
    // Sorted by key, stably, so the last of each run of equal keys is the one given last, which wins.
    auto less = [](const Entry& a, const Entry& b) {
        // Most keys differ in their first letter.
        if (!a.key.empty() && !b.key.empty() && a.key[0] != b.key[0])
            return static_cast<unsigned char>(a.key[0]) < static_cast<unsigned char>(b.key[0]);
        return a.key < b.key;
    };
    // An object's entries come nearly in order (its few custom properties, then the built-in keys in key
    // order), where insertion does about one comparison an entry; a long list is merge-sorted instead.
    constexpr size_t kInsertionLimit = 32;
    if (entries.size() > kInsertionLimit) {
        std::stable_sort(entries.begin(), entries.end(), less);
    } else {
        for (size_t i = 1; i < entries.size(); ++i) {
            const Entry e = entries[i];
            size_t j = i;
            for (; j > 0 && less(e, entries[j - 1]); --j) entries[j] = entries[j - 1];
            entries[j] = e;
        }
    }
    // Each string is built once, in its place.
    entries_.clear();
    entries_.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (i + 1 == entries.size() || entries[i].key != entries[i + 1].key)
            entries_.emplace_back(entries[i].key, entries[i].value);
}

TmxObject::const_iterator TmxObject::find(std::string_view key) const {
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const value_type& e, std::string_view k) { return std::string_view(e.first) < k; });
    return it != entries_.end() && it->first == key ? it : entries_.end();
}

const std::string& TmxObject::at(std::string_view key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("map object has no \"" + std::string(key) + "\"");
    return it->second;
}

}  // namespace eng
