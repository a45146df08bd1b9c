// A small JSON value with a stable writer (dumps) and a reader (tests and tools read the dumps back); the
// text is nlohmann's JSON library's.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/result.h"

namespace host {

class Json {
  public:
    enum class Type { Null, Bool, Int, Real, String, Array, Object };
    using Member = std::pair<std::string, Json>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : type_(Type::Bool), int_(b) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Json(T i)
        : type_(Type::Int), int_(static_cast<int64_t>(i)) {}
    Json(double r) : type_(Type::Real), real_(r) {}
    Json(const char* s) : type_(Type::String), str_(s) {}
    Json(std::string s) : type_(Type::String), str_(std::move(s)) {}
    static Json array() { return Json(Type::Array); }
    static Json object() { return Json(Type::Object); }
    static Json array(std::vector<Json> items);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Real; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool asBool() const { return type_ == Type::Bool && int_ != 0; }
    int64_t asInt() const;  // reals are truncated; other types give 0
    double asReal() const;
    const std::string& asString() const { return str_; }  // "" unless a string

    // Arrays.
    Json& push(Json v);
    const std::vector<Json>& items() const { return items_; }
    size_t size() const { return type_ == Type::Object ? members_.size() : items_.size(); }
    // Objects keep insertion order (a dump reads in the order it was built); setting a key again replaces it.
    Json& set(const std::string& key, Json v);
    const Json* find(const std::string& key) const;
    const std::vector<Member>& members() const { return members_; }

    // Numbers compare by value (1 == 1.0); everything else by type and content.
    bool operator==(const Json& o) const;

    // Two-space indented text ending in a newline; strings keep valid UTF-8 as it is.
    std::string write() const;
    // One line, no spaces (messages and expect reports).
    std::string writeCompact() const;

  private:
    explicit Json(Type t) : type_(t) {}

    Type type_ = Type::Null;
    int64_t int_ = 0;  // Bool and Int
    double real_ = 0;
    std::string str_;
    std::vector<Json> items_;
    std::vector<Member> members_;
};

// Escapes a string for JSON: quotes, backslash and control characters; bytes that are not UTF-8 become U+FFFD.
std::string jsonQuote(const std::string& s);

// Parses one JSON document (nesting limited, trailing garbage refused). The error says where and why.
eng::Result<Json> parseJson(const std::string& text);

}  // namespace host
