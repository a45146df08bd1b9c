// Sprite sheets: frame lists in formats 0 (numbers), 1 and 2 ("{{x,y},{w,h}}" texts) and 3 (texture rects,
// aliases).
#include "engine/sheet.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

namespace {

// Turns a sheet's property list into a flat list of frames sorted by name. loadSheet() reads the
// file and hands its root to parseSheet(), which checks the metadata and has readFrame() decode
// each frame through a FrameReader. Bad frame data is thrown as a Failure and caught in
// parseSheet(), so callers get a failed Result and no exception. Aliases gather in a list of their
// own and join the frames only once all of those are read, so a name clash is found whatever the
// order.
struct Failure {
    std::string why;
};

// One frame's dictionary; every failure names the frame and the key.
class FrameReader {
  public:
    // Keeps references to both arguments, so they must outlive the reader; readFrame() uses it
    // only within its own call.
    FrameReader(const std::string& frame, const PValue& d) : frame_(frame), d_(d) {}

    [[noreturn]] void fail(const std::string& why) const {
        throw Failure{"frame \"" + frame_ + "\": " + why};
    }

    // Null comes back only for an optional key that is absent; with `required` the result can be
    // used unchecked.
    const PValue* get(const char* key, bool required) const {
        const PValue* v = d_.find(key);
        if (!v && required) fail(std::string("no \"") + key + "\"");
        return v;
    }

    // The default stands in for a missing key only: a value of the wrong type fails even when the
    // key is optional, and a text such as "12" is not converted.
    float number(const char* key, bool required, float def = 0) const {
        const PValue* v = get(key, required);
        if (!v) return def;
        if (v->type() != PValue::Type::Int && v->type() != PValue::Type::Real) {
            fail(std::string("\"") + key + "\" is not a number");
        }
        return static_cast<float>(v->real());
    }

    // An absent key reads as false, while an integer 0 or 1 is refused.
    bool flag(const char* key) const {
        const PValue* v = get(key, false);
        if (v && v->type() != PValue::Type::Bool) fail(std::string("\"") + key + "\" is not true or false");
        return v && v->boolean();
    }

    // The numbers of a text like "{{1,2},{3,4}}"; exactly `count` of them.
    std::vector<float> numbers(const char* key, size_t count, bool required) const {
        const PValue* v = get(key, required);
        // Zeros in full count, so point() can index the result without a check.
        if (!v) return std::vector<float>(count, 0);
        std::string s = v->str();
        if (!v->isString()) fail(std::string("\"") + key + "\" is not a text");
        std::vector<float> out;
        const char* p = s.c_str();
        while (*p) {
            // Braces, commas and spaces are all plain separators, so "{{1,2},{3,4}}" and "1 2 3 4"
            // both give 1, 2, 3, 4; only the count is checked, not the nesting.
            if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
                ++p;
                continue;
            }
            char* end = nullptr;
            float f = std::strtof(p, &end);
            // Nothing was converted, so the loop would never advance. Leaving here keeps `p` on
            // the odd character, which the test below reports: "{1,x}" stops at the x.
            if (end == p) break;
            out.push_back(f);
            p = end;
        }
        if (*p || out.size() != count) fail(std::string("bad \"") + key + "\" \"" + s + "\"");
        return out;
    }

    Rect rect(const char* key) const {
        auto n = numbers(key, 4, true);
        if (n[2] < 0 || n[3] < 0) fail(std::string("negative size in \"") + key + "\"");
        return {{n[0], n[1]}, {n[2], n[3]}};
    }
    Vec2 point(const char* key) const {
        auto n = numbers(key, 2, false);
        return {n[0], n[1]};
    }
    Size size(const char* key, Size def) const {
        // Asked first because numbers() would answer a missing key with zeros instead of `def`.
        if (!get(key, false)) return def;
        auto n = numbers(key, 2, true);
        return {n[0], n[1]};
    }

  private:
    const std::string& frame_;
    const PValue& d_;
};

// The key set tells the format, so a sheet without metadata still reads.
FrameDef readFrame(const std::string& name, const PValue& d, std::vector<FrameDef>& aliases) {
    if (!d.isDict()) throw Failure{"frame \"" + name + "\": not a dictionary"};
    FrameReader r(name, d);
    FrameDef f;
    f.name = name;
    // The keys are probed in this order, and the first one present settles the layout for this
    // frame alone; frames of one sheet need not share it.
    if (d.find("textureRect")) {
        f.rect = r.rect("textureRect");
        f.rotated = r.flag("textureRotated");
        f.offset = r.point("spriteOffset");
        // Without a source size the frame counts as untrimmed and takes the size of its rect.
        f.sourceSize = r.size("spriteSourceSize", f.rect.size);
        if (const PValue* a = r.get("aliases", false)) {
            if (!a->isArray()) r.fail("\"aliases\" is not an array");
            for (const PValue& alias : a->array()) {
                if (!alias.isString()) r.fail("an alias is not a text");
                // Copied after every field is filled, so an alias differs from its frame in name
                // only.
                FrameDef copy = f;
                copy.name = alias.str();
                aliases.push_back(copy);
            }
        }
    } else if (d.find("frame")) {
        f.rect = r.rect("frame");
        f.rotated = r.flag("rotated");
        f.offset = r.point("offset");
        f.sourceSize = r.size("sourceSize", f.rect.size);
    } else {
        // Also the end of the line for a frame of no known layout: braces evaluate left to right,
        // so it fails with no "x".
        f.rect = {{r.number("x", true), r.number("y", true)},
                  {r.number("width", true), r.number("height", true)}};
        if (f.rect.size.width < 0 || f.rect.size.height < 0) r.fail("negative size");
        f.offset = {r.number("offsetX", false), r.number("offsetY", false)};
        f.sourceSize = {r.number("originalWidth", false, f.rect.size.width),
                        r.number("originalHeight", false, f.rect.size.height)};
    }
    return f;
}

}  // namespace

Result<SheetDef> parseSheet(const PValue& root, const std::string& name) {
    auto fail = [&](const std::string& why) { return Result<SheetDef>::fail(name + ": " + why); };
    if (!root.isDict()) return fail("the root is not a dictionary");
    const PValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) return fail("no \"frames\" dictionary");
    SheetDef sheet;
    if (const PValue* meta = root.find("metadata")) {
        if (!meta->isDict()) return fail("\"metadata\" is not a dictionary");
        if (const PValue* fmt = meta->find("format")) {
            // The format number is only checked, never kept, since readFrame() goes by the keys.
            // It must be an integer: a text "2" is refused.
            if (fmt->type() != PValue::Type::Int || fmt->integer() < 0 || fmt->integer() > 3) {
                return fail("unsupported format \"" +
                            (fmt->isString() ? fmt->str() : std::to_string(fmt->integer())) +
                            "\" (0 to 3 are known)");
            }
        }
        // The first name is preferred; one that is missing, empty or not a text falls through to
        // the second. If neither serves, the texture stays empty for loadSheet() to fill in.
        for (const char* key : {"realTextureFileName", "textureFileName"}) {
            const PValue* t = meta->find(key);
            if (t && t->isString() && !t->str().empty()) {
                sheet.texture = t->str();
                break;
            }
        }
    }
    std::vector<FrameDef> aliases;
    try {
        for (const auto& [frameName, d] : frames->dict())
            sheet.frames.push_back(readFrame(frameName, d, aliases));
    } catch (const Failure& f) {
        return fail(f.why);
    }
    // Each accepted alias joins the list being searched, so an alias given twice is caught as
    // well: of two "b" entries the first is added and the second fails.
    for (FrameDef& a : aliases) {
        auto same = [&](const FrameDef& f) { return f.name == a.name; };
        if (std::any_of(sheet.frames.begin(), sheet.frames.end(), same)) {
            return fail("alias \"" + a.name + "\" repeats a frame name");
        }
        sheet.frames.push_back(std::move(a));
    }
    // Sorted last, with the aliases in, to keep the name order SheetDef promises.
    std::sort(sheet.frames.begin(), sheet.frames.end(),
              [](const FrameDef& a, const FrameDef& b) { return a.name < b.name; });
    return sheet;
}

Result<SheetDef> loadSheet(const std::string& path) {
    auto root = readPlist(path);
    if (!root.ok()) return Result<SheetDef>::fail(root.error());
    // The path serves as the name in the error texts.
    auto sheet = parseSheet(*root, path);
    if (sheet.ok() && sheet->texture.empty()) {
        // For "ui/menu.plist" this leaves "menu.plist", then "menu.png". Without a slash, npos + 1
        // wraps to 0 and the whole path is kept.
        std::string base = path.substr(path.find_last_of('/') + 1);
        size_t dot = base.rfind(".plist");
        sheet->texture = (dot == std::string::npos ? base : base.substr(0, dot)) + ".png";
    }
    return sheet;
}

}  // namespace eng
