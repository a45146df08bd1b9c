// JSON values: building, writing with exact escaping, and a strict reader.
#include "host/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

Json Json::array(std::vector<Json> items) {
    Json j(Type::Array);
    j.items_ = std::move(items);
    return j;
}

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

Json& Json::push(Json v) {
    if (type_ != Type::Array) *this = array();
    items_.push_back(std::move(v));
    return items_.back();
}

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

const Json* Json::find(const std::string& key) const {
    for (const auto& m : members_) {
        if (m.first == key) return &m.second;
    }
    return nullptr;
}

bool Json::operator==(const Json& o) const {
    if (isNumber() && o.isNumber()) {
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
            return members_ == o.members_;
        default:
            return false;
    }
}

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t utf8Length(const std::string& s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n = 0;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string formatReal(double r) {
    if (!std::isfinite(r)) return "null";  // JSON has no infinities
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, r);  // shortest text that reads back the same
    std::string s(buf, res.ptr);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

std::string jsonQuote(const std::string& s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            size_t n = utf8Length(s, i);
            if (n == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(s, i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

void Json::writeTo(std::string& out, int indent) const {
    const bool pretty = indent >= 0;
    auto newline = [&](int level) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<size_t>(level) * 2, ' ');
    };
    switch (type_) {
        case Type::Null:
            out += "null";
            break;
        case Type::Bool:
            out += int_ ? "true" : "false";
            break;
        case Type::Int:
            out += std::to_string(int_);
            break;
        case Type::Real:
            out += formatReal(real_);
            break;
        case Type::String:
            out += jsonQuote(str_);
            break;
        case Type::Array:
            out += '[';
            for (size_t i = 0; i < items_.size(); ++i) {
                if (i) out += ',';
                newline(indent + 1);
                items_[i].writeTo(out, pretty ? indent + 1 : -1);
            }
            if (!items_.empty()) newline(indent);
            out += ']';
            break;
        case Type::Object:
            out += '{';
            for (size_t i = 0; i < members_.size(); ++i) {
                if (i) out += ',';
                newline(indent + 1);
                out += jsonQuote(members_[i].first);
                out += pretty ? ": " : ":";
                members_[i].second.writeTo(out, pretty ? indent + 1 : -1);
            }
            if (!members_.empty()) newline(indent);
            out += '}';
            break;
    }
}

std::string Json::write() const {
    std::string out;
    writeTo(out, 0);
    out += '\n';
    return out;
}

std::string Json::writeCompact() const {
    std::string out;
    writeTo(out, -1);
    return out;
}

namespace {

constexpr int kMaxDepth = 200;  // deeper documents are refused rather than overflowing the stack

class Reader {
  public:
    explicit Reader(const std::string& t) : t_(t) {}

    eng::Result<Json> document() {
        Json v;
        if (!value(v, 0)) return eng::Result<Json>::fail(error_);
        skipSpace();
        if (pos_ != t_.size()) return fail("unexpected text after the value");
        return v;
    }

  private:
    eng::Result<Json> fail(const std::string& why) {
        return eng::Result<Json>::fail("JSON: " + why + " at offset " + std::to_string(pos_));
    }
    bool error(const std::string& why) {
        if (error_.empty()) error_ = "JSON: " + why + " at offset " + std::to_string(pos_);
        return false;
    }
    void skipSpace() {
        while (pos_ < t_.size() &&
               (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r'))
            ++pos_;
    }
    // Steps over `c` when it is the next character.
    bool eat(char c) {
        if (pos_ >= t_.size() || t_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    bool literal(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        if (t_.compare(pos_, n, word) != 0) return error("unknown word");
        pos_ += n;
        return true;
    }

    bool value(Json& out, int depth) {
        if (depth > kMaxDepth) return error("nesting too deep");
        skipSpace();
        if (pos_ >= t_.size()) return error("unexpected end");
        char c = t_[pos_];
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            std::string s;
            if (!string(s)) return false;
            out = Json(std::move(s));
            return true;
        }
        if (c == 't') return literal("true") && (out = Json(true), true);
        if (c == 'f') return literal("false") && (out = Json(false), true);
        if (c == 'n') return literal("null") && (out = Json(), true);
        return number(out);
    }

    bool object(Json& out, int depth) {
        out = Json::object();
        ++pos_;
        skipSpace();
        if (eat('}')) return true;
        for (;;) {
            skipSpace();
            std::string key;
            if (pos_ >= t_.size() || t_[pos_] != '"') return error("expected a key");
            if (!string(key)) return false;
            skipSpace();
            if (!eat(':')) return error("expected ':'");
            Json v;
            if (!value(v, depth + 1)) return false;
            out.set(key, std::move(v));
            skipSpace();
            if (eat(',')) continue;
            if (eat('}')) return true;
            return error("expected ',' or '}'");
        }
    }

    bool array(Json& out, int depth) {
        out = Json::array();
        ++pos_;
        skipSpace();
        if (eat(']')) return true;
        for (;;) {
            Json v;
            if (!value(v, depth + 1)) return false;
            out.push(std::move(v));
            skipSpace();
            if (eat(',')) continue;
            if (eat(']')) return true;
            return error("expected ',' or ']'");
        }
    }

    bool hex4(uint32_t& cp) {
        if (pos_ + 4 > t_.size()) return error("short \\u escape");
        cp = 0;
        for (int k = 0; k < 4; ++k) {
            char h = t_[pos_++];
            cp <<= 4;
            if (h >= '0' && h <= '9')
                cp |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                cp |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                cp |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return error("bad \\u escape");
        }
        return true;
    }

    bool string(std::string& out) {
        ++pos_;  // opening quote
        while (pos_ < t_.size()) {
            unsigned char c = static_cast<unsigned char>(t_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return error("control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            if (++pos_ >= t_.size()) break;
            char e = t_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t lo = 0;
                        if (t_.compare(pos_, 2, "\\u") != 0) return error("lone surrogate");
                        pos_ += 2;
                        if (!hex4(lo)) return false;
                        if (lo < 0xDC00 || lo > 0xDFFF) return error("lone surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return error("lone surrogate");
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return error("bad escape");
            }
        }
        return error("unterminated string");
    }

    bool number(Json& out) {
        size_t start = pos_;
        eat('-');
        auto digits = [&] {
            size_t d = pos_;
            while (pos_ < t_.size() && t_[pos_] >= '0' && t_[pos_] <= '9') ++pos_;
            return pos_ > d;
        };
        if (!digits()) return error("expected a value");
        bool real = false;
        if (eat('.')) {
            real = true;
            if (!digits()) return error("bad number");
        }
        if (eat('e') || eat('E')) {
            real = true;
            if (!eat('+')) eat('-');
            if (!digits()) return error("bad number");
        }
        const char* b = t_.data() + start;
        const char* e = t_.data() + pos_;
        if (!real) {
            int64_t i;
            auto r = std::from_chars(b, e, i);
            if (r.ec == std::errc() && r.ptr == e) {
                out = Json(i);
                return true;
            }
        }
        double d;
        auto r = std::from_chars(b, e, d);
        if (r.ec != std::errc() || r.ptr != e) return error("bad number");
        out = Json(d);
        return true;
    }

    const std::string& t_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

eng::Result<Json> parseJson(const std::string& text) {
    return Reader(text).document();
}

}  // namespace host
