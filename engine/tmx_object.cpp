// A map object's flat dictionary: pairs sorted once when built, found by binary search.
#include "engine/tmx_object.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

TmxObject::TmxObject(std::initializer_list<value_type> entries) {
    std::vector<Entry> views;
    views.reserve(entries.size());
    for (const value_type& e : entries) views.emplace_back(e.first, e.second);
    assign(views);
}

void TmxObject::assign(std::vector<Entry>& entries) {
    // By key and, within a key, the last given first, so the first of each run is the one that wins. The
    // entries are views, cheap to move; each string is then built once, in its place.
    for (size_t i = 0; i < entries.size(); ++i) entries[i].seq = i;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Most keys differ in their first letter.
        if (!a.key.empty() && !b.key.empty() && a.key[0] != b.key[0])
            return static_cast<unsigned char>(a.key[0]) < static_cast<unsigned char>(b.key[0]);
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.seq > b.seq;
    });
    entries_.clear();
    entries_.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (i == 0 || entries[i].key != entries[i - 1].key)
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
