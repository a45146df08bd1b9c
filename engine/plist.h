// Property lists (XML plist 1.0): a value tree of dictionaries, arrays, strings, numbers and booleans.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/result.h"

namespace eng {

class PValue;
using PDict = std::map<std::string, PValue>;  // keys sorted: files we write are stable
using PArray = std::vector<PValue>;

class PValue {
  public:
    enum class Type { None, Dict, Array, String, Int, Real, Bool };

    PValue() = default;
    PValue(PDict d);
    PValue(PArray a);
    PValue(std::string s);
    PValue(const char* s);
    PValue(int64_t i);
    PValue(int i) : PValue(int64_t{i}) {}
    PValue(double r);
    PValue(bool b);

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }

    // Typed access; the wrong type gives the empty/zero value, never a crash.
    const PDict& dict() const;
    PDict& dict();  // turns a None value into an empty dictionary
    const PArray& array() const;
    PArray& array();  // turns a None value into an empty array
    const std::string& str() const;
    int64_t integer() const;  // also parses a decimal String
    double real() const;
    bool boolean() const;

    // Dictionary member or nullptr.
    const PValue* find(const std::string& key) const;

    bool operator==(const PValue& o) const;

  private:
    Type type_ = Type::None;
    std::shared_ptr<PDict> dict_;
    std::shared_ptr<PArray> array_;
    std::string str_;
    int64_t int_ = 0;
    double real_ = 0;
    bool bool_ = false;
};

struct PlistLimits {
    size_t maxBytes = 16 * 1024 * 1024;  // larger input is refused before parsing
    int maxDepth = 64;                   // deeper nesting of dict/array is refused
};

// Parse XML plist text. Errors name the cause (and `name`, e.g. the file, when given).
Result<PValue> parsePlist(const std::string& xml, const std::string& name = "", PlistLimits limits = {});
Result<PValue> readPlist(const std::string& path, PlistLimits limits = {});

// Serialise as XML plist 1.0 (the same shape plistutil and Python's plistlib accept).
std::string serializePlist(const PValue& root);
// Atomic: temporary file in the same folder, flush, fsync, rename over `path` (Files::writeAtomic).
Status writePlist(const std::string& path, const PValue& root, const Files::WriteOptions& opt = {});

}  // namespace eng
