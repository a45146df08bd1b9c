// A map object's dictionary of texts, flat: one vector of key/value pairs sorted by key.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Read like a std::map of strings (find, end, at, count, iteration over first/second in key order), but an
// object's ten or so short keys and values take one allocation instead of one node each.
class TmxObject {
  public:
    using value_type = std::pair<std::string, std::string>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;
    // A key and value to build from; the texts need outlive only the call that takes them.
    struct Entry {
        Entry(std::string_view k, std::string_view v) : key(k), value(v) {}
        std::string_view key, value;
    };

    TmxObject() = default;
    // Of entries with the same key the last wins, as assigning them one by one would.
    TmxObject(std::initializer_list<value_type> entries);

    // Replaces the contents with `entries`, which it reorders; of entries with the same key the last wins.
    void assign(std::vector<Entry>& entries);

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    const_iterator find(std::string_view key) const;
    size_t count(std::string_view key) const { return find(key) == end() ? 0 : 1; }
    bool contains(std::string_view key) const { return find(key) != end(); }
    // Throws std::out_of_range for a key the object lacks.
    const std::string& at(std::string_view key) const;

    bool operator==(const TmxObject&) const = default;

  private:
    std::vector<value_type> entries_;
};

}  // namespace eng
