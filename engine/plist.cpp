// XML property lists: the value type, a depth- and size-limited reader on pugixml, and an atomic writer.
#include "engine/plist.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/files.h"

namespace eng {

// Holds the plist value tree and converts it from and to XML text. A value keeps dictionaries and
// arrays behind shared pointers, so copies are cheap and the writable accessors detach a shared
// container before changing it. parsePlist lets pugixml build a document, checks its root, and has
// Reader turn the single value below it into a tree; the first error ends the read. writePlist
// goes the other way: it checks the tree for what it will not store, renders it to a string, then
// hands that to the atomic file writer.
PValue::PValue(PDict d) : type_(Type::Dict), dict_(std::make_shared<PDict>(std::move(d))) {}
PValue::PValue(PArray a) : type_(Type::Array), array_(std::make_shared<PArray>(std::move(a))) {}
PValue::PValue(std::string s) : type_(Type::String), str_(std::move(s)) {}
PValue::PValue(const char* s) : type_(Type::String), str_(s ? s : "") {}
PValue::PValue(int64_t i) : type_(Type::Int), int_(i) {}
PValue::PValue(double r) : type_(Type::Real), real_(r) {}
PValue::PValue(bool b) : type_(Type::Bool), bool_(b) {}

namespace {
const PDict kEmptyDict;
const PArray kEmptyArray;
const std::string kEmptyString;
}  // namespace

const PDict& PValue::dict() const {
    return type_ == Type::Dict ? *dict_ : kEmptyDict;
}
const PArray& PValue::array() const {
    return type_ == Type::Array ? *array_ : kEmptyArray;
}
const std::string& PValue::str() const {
    return type_ == Type::String ? str_ : kEmptyString;
}

PDict& PValue::dict() {
    // Whatever a non-dictionary held is dropped: calling this on a String leaves an empty
    // dictionary.
    if (type_ != Type::Dict) *this = PValue(PDict{});
    // Values share their containers on copy; a writer gets its own before changing it.
    if (dict_.use_count() > 1) dict_ = std::make_shared<PDict>(*dict_);
    return *dict_;
}

PArray& PValue::array() {
    if (type_ != Type::Array) *this = PValue(PArray{});
    // The copy is one level deep; containers nested in the elements stay shared until they are
    // written through in turn.
    if (array_.use_count() > 1) array_ = std::make_shared<PArray>(*array_);
    return *array_;
}

int64_t PValue::integer() const {
    switch (type_) {
        case Type::Int:
            return int_;
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::Real:
            if (std::isnan(real_)) return 0;
            // Converting a double outside the int64_t range is undefined in C++, so values from
            // 9.2e18 up saturate, a little short of the true limit near 9.223e18. In between, the
            // cast drops the fraction: -2.7 gives -2.
            if (real_ >= 9.2e18) return INT64_MAX;
            if (real_ <= -9.2e18) return INT64_MIN;
            return static_cast<int64_t>(real_);
        case Type::String:
            return std::strtoll(str_.c_str(), nullptr, 10);  // leading digits, like atoi
        default:
            return 0;
    }
}

double PValue::real() const {
    switch (type_) {
        case Type::Real:
            return real_;
        case Type::Int:
            return static_cast<double>(int_);
        case Type::String:
            return std::strtod(str_.c_str(), nullptr);
        // A Bool lands here and gives 0, although integer() turns true into 1.
        default:
            return 0;
    }
}

// Strings and reals count as false whatever they hold, so the text "true" and the number 1.0 both
// give false.
bool PValue::boolean() const {
    if (type_ == Type::Bool) return bool_;
    if (type_ == Type::Int) return int_ != 0;
    return false;
}

const PValue* PValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    auto it = dict_->find(key);
    return it == dict_->end() ? nullptr : &it->second;
}

bool PValue::operator==(const PValue& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::None:
            return true;
        case Type::Dict:
            return *dict_ == *o.dict_;
        case Type::Array:
            return *array_ == *o.array_;
        case Type::String:
            return str_ == o.str_;
        case Type::Int:
            return int_ == o.int_;
        case Type::Real:
            // NaN compares unequal to itself; treating two of them as equal lets a tree holding
            // one match its own copy.
            return real_ == o.real_ || (std::isnan(real_) && std::isnan(o.real_));
        case Type::Bool:
            return bool_ == o.bool_;
    }
    return false;
}

namespace {

// Characters XML 1.0 cannot carry at all, even as references.
bool forbiddenInXml(unsigned char c) {
    // The unsigned type matters: UTF-8 bytes from 0x80 up would be negative in a signed char and
    // would pass the < 0x20 test.
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Reads one value element; `depth` counts the dict/array levels above it, so recursion never goes deeper
// than the limit however deep the document is.
class Reader {
  public:
    explicit Reader(int maxDepth) : maxDepth_(maxDepth) {}
    const std::string& error() const { return error_; }

    bool value(pugi::xml_node n, int depth, PValue& out) {
        std::string tag = n.name();
        if (tag == "dict" || tag == "array") {
            // The outermost container has depth 0 and its elements are read at depth 1, so a limit
            // of 64 accepts 64 nested containers and refuses the 65th.
            if (depth >= maxDepth_)
                return fail("nesting deeper than " + std::to_string(maxDepth_) + " levels");
            return tag == "dict" ? dict(n, depth + 1, out) : array(n, depth + 1, out);
        }
        if (tag == "string") return out = PValue(text(n)), true;
        if (tag == "integer") return integer(n, out);
        if (tag == "real") return real(n, out);
        if (tag == "true" || tag == "false") {
            // Whitespace inside counts as content too, since parsePlist asks the parser to keep
            // it.
            if (n.first_child()) return fail("<" + tag + "/> must be empty");
            return out = PValue(tag == "true"), true;
        }
        if (tag == "data" || tag == "date") return fail("<" + tag + "> values are not supported");
        return fail("unknown element <" + tag + ">");
    }

  private:
    // Returning false lets a caller return the call itself. Outer levels call it again with error_
    // plus their own place, so locations read from the inside out, as in: "x" is not an integer
    // (in array item 2) (in key "levels").
    bool fail(std::string why) {
        error_ = why;
        return false;
    }

    // Element children only: whitespace between elements is kept by the parser (for strings) and skipped
    // here.
    bool onlyElements(pugi::xml_node n) {
        for (pugi::xml_node c : n.children()) {
            if (c.type() == pugi::node_element || c.type() == pugi::node_comment ||
                c.type() == pugi::node_pi) {
                continue;
            }
            std::string t = c.value();
            if (t.find_first_not_of(" \t\r\n") != std::string::npos) {
                return fail("stray text \"" + t.substr(0, 20) + "\" inside <" + n.name() + ">");
            }
        }
        return true;
    }

    bool dict(pugi::xml_node n, int depth, PValue& out) {
        if (!onlyElements(n)) return false;
        PDict d;
        pugi::xml_node c = n.first_child();
        auto nextElement = [](pugi::xml_node x) {
            while (x && x.type() != pugi::node_element) x = x.next_sibling();
            return x;
        };
        // Walks key and value in pairs: c stands on a key, v on the element after it, and c = v at
        // the end lets the loop step move to the next key.
        for (c = nextElement(c); c; c = nextElement(c.next_sibling())) {
            if (std::string(c.name()) != "key")
                return fail(std::string("<") + c.name() + "> where a <key> belongs");
            std::string key = text(c);
            pugi::xml_node v = nextElement(c.next_sibling());
            if (!v) return fail("key \"" + key + "\" has no value");
            // Two keys in a row mean the first lacks a value; caught here, the message names that
            // key instead of an unknown element.
            if (std::string(v.name()) == "key") return fail("key \"" + key + "\" has no value");
            PValue val;
            if (!value(v, depth, val)) return fail(error_ + " (in key \"" + key + "\")");
            d[key] = std::move(val);  // a repeated key keeps its last value, as other readers do
            c = v;
        }
        out = PValue(std::move(d));
        return true;
    }

    bool array(pugi::xml_node n, int depth, PValue& out) {
        if (!onlyElements(n)) return false;
        PArray a;
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            PValue val;
            // On failure a.size() is the count of items read so far, which is the zero-based index
            // of the one that failed.
            if (!value(c, depth, val))
                return fail(error_ + " (in array item " + std::to_string(a.size()) + ")");
            a.push_back(std::move(val));
        }
        out = PValue(std::move(a));
        return true;
    }

    // A control character XML cannot hold (a damaged file, or a reference such as "&#1;", which the
    // parser lets through) reads as U+FFFD, as the writer would store it: whatever was read can be saved.
    static std::string text(pugi::xml_node n) {
        std::string s;
        for (pugi::xml_node c : n.children()) {
            // Plain text and CDATA pieces join in document order, so text a, a CDATA section b and
            // text c give "abc".
            if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) continue;
            for (const char* p = c.value(); *p;) {
                const char* run = p;
                while (*p && !forbiddenInXml(static_cast<unsigned char>(*p))) ++p;
                s.append(run, size_t(p - run));
                if (*p) s += kReplacement, ++p;
            }
        }
        return s;
    }

    static std::string trimmed(pugi::xml_node n) {
        std::string s = text(n);
        size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
        return b == std::string::npos ? "" : s.substr(b, e - b + 1);
    }

    bool integer(pugi::xml_node n, PValue& out) {
        std::string s = trimmed(n);
        // The base is chosen by hand because strtoll's automatic base 0 would read 010 as octal 8;
        // here it is 10. A bare 0x is too short for hex, so the decimal parse stops at the x and
        // it is refused.
        bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
        // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE
        // would be mistaken for this one.
        errno = 0;
        char* end = nullptr;
        int64_t v = std::strtoll(s.c_str(), &end, hex ? 16 : 10);
        // Empty text leaves end on the terminator, just as a full parse does, so it needs its own
        // test.
        if (s.empty() || *end != '\0') return fail("\"" + s + "\" is not an integer");
        if (errno == ERANGE) return fail("integer " + s + " is out of range");
        out = PValue(v);
        return true;
    }

    bool real(pugi::xml_node n, PValue& out) {
        std::string s = trimmed(n);
        char* end = nullptr;
        // strtod also takes inf and nan, which matches what the writer prints for such values, and
        // 1e999 reads as infinity.
        double v = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0') return fail("\"" + s + "\" is not a number");
        out = PValue(v);
        return true;
    }

    int maxDepth_;
    std::string error_;
};

std::string prefixed(const std::string& name, const std::string& why) {
    return name.empty() ? "property list: " + why : name + ": " + why;
}

std::string tooLarge(const std::string& name, uintmax_t size, size_t limit) {
    return prefixed(name,
                    "too large (" + std::to_string(size) + " bytes, limit " + std::to_string(limit) + ")");
}

}  // namespace

Result<PValue> parsePlist(const std::string& xml, const std::string& name, PlistLimits limits) {
    if (xml.size() > limits.maxBytes)
        return Result<PValue>::fail(tooLarge(name, xml.size(), limits.maxBytes));
    pugi::xml_document doc;
    // The parser itself is iterative; whitespace is kept so strings of spaces survive.
    pugi::xml_parse_result pr =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!pr) {
        return Result<PValue>::fail(prefixed(
            name, std::string("bad XML at byte ") + std::to_string(pr.offset) + ": " + pr.description()));
    }
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "plist") {
        return Result<PValue>::fail(
            prefixed(name, std::string("root element is <") + root.name() + ">, not <plist>"));
    }
    pugi::xml_node v;
    int count = 0;
    for (pugi::xml_node c : root.children()) {
        if (c.type() == pugi::node_element) {
            if (!v) v = c;
            ++count;
        }
    }
    if (count != 1) {
        return Result<PValue>::fail(
            prefixed(name, "<plist> must hold exactly one value, found " + std::to_string(count)));
    }
    Reader reader(limits.maxDepth);
    // The tree owns its strings, so it stays valid after doc and its nodes are destroyed.
    PValue out;
    if (!reader.value(v, 0, out)) return Result<PValue>::fail(prefixed(name, reader.error()));
    return out;
}

Result<PValue> readPlist(const std::string& path, PlistLimits limits) {
    // The limit goes to the file read as well, so an oversized file is refused before its bytes
    // reach the parser.
    Files::Read file = Files::read(path, limits.maxBytes);
    if (file) return parsePlist(file.bytes, path, limits);
    if (file.failure == Files::ReadFailure::tooLarge)
        return Result<PValue>::fail(tooLarge(path, file.size, limits.maxBytes));
    if (file.failure == Files::ReadFailure::unreadable)
        return Result<PValue>::fail(path + ": cannot be read");
    return Result<PValue>::fail(path + ": no such file");
}

namespace {

void escape(std::string& out, const std::string& s) {
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;  // a raw CR would be read back as a line feed
            default:
                // writePlist refuses control characters beforehand, so the replacement serves
                // direct calls to serializePlist.
                out += forbiddenInXml(c) ? kReplacement : std::string(1, ch);
        }
    }
}

// Appends one value, ending in a newline, and recurses with one more tab. Line breaks go between
// elements, where the reader skips them; a string's text stays tight against its tags, since
// whitespace there would become part of it.
void write(std::string& out, const PValue& v, int indent) {
    std::string pad(indent, '\t');
    out += pad;
    switch (v.type()) {
        case PValue::Type::Dict:
            if (v.dict().empty()) {
                out += "<dict/>\n";
                return;
            }
            out += "<dict>\n";
            for (const auto& [k, e] : v.dict()) {
                out += pad + "\t<key>";
                escape(out, k);
                out += "</key>\n";
                write(out, e, indent + 1);
            }
            out += pad + "</dict>\n";
            return;
        case PValue::Type::Array:
            if (v.array().empty()) {
                out += "<array/>\n";
                return;
            }
            out += "<array>\n";
            for (const PValue& e : v.array()) write(out, e, indent + 1);
            out += pad + "</array>\n";
            return;
        case PValue::Type::String:
            out += "<string>";
            escape(out, v.str());
            out += "</string>\n";
            return;
        case PValue::Type::Int:
            out += "<integer>" + std::to_string(v.integer()) + "</integer>\n";
            return;
        case PValue::Type::Real: {
            char buf[40];
            // 17 significant digits are enough to get the same double back: 0.1 is written as
            // 0.10000000000000001. A whole number such as 1.0 prints as 1, and the tag keeps it a
            // Real.
            std::snprintf(buf, sizeof buf, "%.17g", v.real());
            out += std::string("<real>") + buf + "</real>\n";
            return;
        }
        case PValue::Type::Bool:
            out += v.boolean() ? "<true/>\n" : "<false/>\n";
            return;
        case PValue::Type::None:
            // This reads back as a String, so a None does not keep its type.
            out += "<string></string>\n";
            return;  // nothing to say: an empty string
    }
}

// Why the tree cannot be stored as it is, or "" when it can.
std::string unstorable(const PValue& v, int depth, int maxDepth) {
    auto badText = [](const std::string& s) {
        for (char c : s) {
            if (forbiddenInXml(static_cast<unsigned char>(c))) return true;
        }
        return false;
    };
    switch (v.type()) {
        case PValue::Type::Dict:
        case PValue::Type::Array:
            // The same test and starting depth as in Reader::value, so under equal limits the two
            // agree on the deepest tree allowed.
            if (depth >= maxDepth) return "nesting deeper than " + std::to_string(maxDepth) + " levels";
            if (v.isDict()) {
                for (const auto& [k, e] : v.dict()) {
                    // Keys are tested here because the recursive call sees the value alone.
                    if (badText(k)) return "key \"" + k + "\" holds a control character";
                    std::string why = unstorable(e, depth + 1, maxDepth);
                    if (!why.empty()) return why + " (in key \"" + k + "\")";
                }
            } else {
                for (const PValue& e : v.array()) {
                    std::string why = unstorable(e, depth + 1, maxDepth);
                    if (!why.empty()) return why;
                }
            }
            return "";
        case PValue::Type::String:
            return badText(v.str()) ? "string holds a control character" : "";
        default:
            return "";
    }
}

}  // namespace

std::string serializePlist(const PValue& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    write(out, root, 0);
    out += "</plist>\n";
    return out;
}

Status writePlist(const std::string& path, const PValue& root, const Files::WriteOptions& opt) {
    // Refuse what could not be read back the same, so a save never turns into a file we reject later.
    std::string why = unstorable(root, 0, PlistLimits{}.maxDepth);
    if (!why.empty()) return Status::fail(path + ": not written: " + why);
    // Reached once the check has passed, so a refused tree leaves an existing file untouched.
    return Files::writeAtomic(path, serializePlist(root), opt);
}

}  // namespace eng
