// JSON values: building them; their text is written and read by nlohmann's JSON library.
#include "host/json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace host {

// Json is a tree of values that keeps integers and reals apart and object members in the order
// they were added. Writing copies the tree into the library's ordered JSON type with toLib and
// lets the library produce the text. Reading goes the other way without that middle tree: the
// library reports each token to Builder, which fills a Json directly and can stop the read early.
Json Json::array(std::vector<Json> items) {
    Json j(Type::Array);
    j.items_ = std::move(items);
    return j;
}

// A real loses its fraction, so 2.9 gives 2 and -2.9 gives -2. Infinity, NaN and values that are
// no number give 0, and so does a bool, although it is held in int_ too.
int64_t Json::asInt() const {
    if (type_ == Type::Int) return int_;
    if (type_ == Type::Real && std::isfinite(real_)) return static_cast<int64_t>(real_);
    return 0;
}

double Json::asReal() const {
    if (type_ == Type::Int) return static_cast<double>(int_);
    if (type_ == Type::Real) return real_;
    return 0;
}

// Pushing onto anything but an array discards the old value first. The returned reference holds
// until the next push, which may move the items.
Json& Json::push(Json v) {
    if (type_ != Type::Array) *this = array();
    items_.push_back(std::move(v));
    return items_.back();
}

// A known key keeps its place and gets the new value, so a key repeated in parsed text ends with
// its last value at its first position. Anything but an object is discarded first.
Json& Json::set(const std::string& key, Json v) {
    if (type_ != Type::Object) *this = object();
    for (auto& m : members_) {
        if (m.first == key) {
            m.second = std::move(v);
            return m.second;
        }
    }
    members_.emplace_back(key, std::move(v));
    return members_.back().second;
}

// The pointer leads into this object, and adding a member may invalidate it.
const Json* Json::find(const std::string& key) const {
    for (const auto& m : members_) {
        if (m.first == key) return &m.second;
    }
    return nullptr;
}

bool Json::operator==(const Json& o) const {
    if (isNumber() && o.isNumber()) {
        // Compared as integers because doubles cannot tell large neighbours apart, such as
        // 9007199254740992 and 9007199254740993. Mixed types go through double, so 1 equals 1.0.
        if (type_ == Type::Int && o.type_ == Type::Int) return int_ == o.int_;
        return asReal() == o.asReal();
    }
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return int_ == o.int_;
        case Type::String:
            return str_ == o.str_;
        case Type::Array:
            return items_ == o.items_;
        case Type::Object:
            // Order counts: {"a":1,"b":2} differs from {"b":2,"a":1}.
            return members_ == o.members_;
        default:
            return false;
    }
}

namespace {

using Lib = nlohmann::ordered_json;

Lib toLib(const Json& j) {
    switch (j.type()) {
        case Json::Type::Null:
            return nullptr;
        case Json::Type::Bool:
            return j.asBool();
        case Json::Type::Int:
            return j.asInt();
        case Json::Type::Real:
            return j.asReal();
        case Json::Type::String:
            return j.asString();
        case Json::Type::Array: {
            Lib a = Lib::array();
            for (const Json& item : j.items()) a.push_back(toLib(item));
            return a;
        }
        case Json::Type::Object: {
            Lib o = Lib::object();
            for (const auto& [key, value] : j.members()) o[key] = toLib(value);
            return o;
        }
    }
    return nullptr;
}

// Our text: two-space indent, UTF-8 kept as it is, bytes that are not UTF-8 replaced by U+FFFD.
std::string dumpText(const Lib& l, int indent) {
    // The library's default handler would throw on invalid UTF-8 instead of replacing it.
    return l.dump(indent, ' ', false, Lib::error_handler_t::replace);
}

constexpr int kMaxDepth = 200;  // deeper documents are refused, so writing them back cannot exhaust the stack

// Builds the value while the library reads, refusing nesting past kMaxDepth.
class Builder {
  public:
    // Returning true from a handler reads on; false makes sax_parse stop and report failure.
    bool null() { return put(Json()); }
    bool boolean(bool b) { return put(Json(b)); }
    bool number_integer(Lib::number_integer_t i) { return put(Json(i)); }
    bool number_unsigned(Lib::number_unsigned_t u) {
        // Beyond the signed range the value becomes a real: 9223372036854775808 is kept as a
        // double, not wrapped to a negative number.
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return put(Json(double(u)));
        return put(Json(u));
    }
    // Always finite: the library refuses a number too large for a double.
    bool number_float(Lib::number_float_t d, const std::string&) { return put(Json(d)); }
    bool string(std::string& s) { return put(Json(std::move(s))); }
    bool binary(Lib::binary_t&) { return put(Json()); }  // only in binary formats
    bool start_object(size_t) { return open(Json::object()); }
    bool key(std::string& k) {
        // Held until the value arrives. A nested container is placed under its key before its own
        // keys overwrite this one.
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(size_t) { return open(Json::array()); }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(size_t, const std::string&, const Lib::exception& e) {
        std::string what = e.what();  // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
        if (auto cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
        error = "JSON: " + what;
        return false;
    }

    Json root;
    std::string error;

  private:
    bool put(Json v) {
        place(std::move(v));
        return true;
    }
    Json& place(Json v) {
        // With no container open, the value is the document itself.
        if (open_.empty()) return root = std::move(v);
        Json& at = *open_.back();
        return at.isArray() ? at.push(std::move(v)) : at.set(key_, std::move(v));
    }
    bool open(Json container) {
        // 200 open containers are allowed; the 201st is refused.
        if (open_.size() >= kMaxDepth) {
            error = "JSON: nesting deeper than " + std::to_string(kMaxDepth);
            return false;
        }
        // The pointer stays valid while the container is open, because its parent receives no
        // further child until it is closed and popped.
        open_.push_back(&place(std::move(container)));
        return true;
    }

    std::vector<Json*> open_;  // the containers being filled, outermost first
    std::string key_;
};

}  // namespace

// Gives the string in quotes with its escapes, on one line.
std::string jsonQuote(const std::string& s) {
    return dumpText(Lib(s), -1);
}

std::string Json::write() const {
    return dumpText(toLib(*this), 2) + "\n";
}

std::string Json::writeCompact() const {
    return dumpText(toLib(*this), -1);
}

eng::Result<Json> parseJson(const std::string& text) {
    Builder b;
    // A refusal in open leaves its own message in b.error. On failure the partly filled root is
    // dropped.
    if (!Lib::sax_parse(text, &b)) return eng::Result<Json>::fail(b.error.empty() ? "JSON: unreadable" : b.error);
    return std::move(b.root);
}

}  // namespace host
