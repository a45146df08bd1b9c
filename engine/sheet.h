// Sprite sheets: the frame list a sheet packer writes as a property list, read into plain frame data.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/plist.h"
#include "engine/result.h"

namespace eng {

struct FrameDef {
    std::string name;
    Rect rect;             // in the texture, pixels; the size is the frame's unrotated size
    bool rotated = false;  // stored turned 90° clockwise in the texture
    Vec2 offset;           // centre of the trimmed rect relative to the centre of the untrimmed one, pixels
    Size sourceSize;       // the untrimmed size, pixels
};

struct SheetDef {
    std::string texture;           // the texture's file name as the sheet gives it
    std::vector<FrameDef> frames;  // sorted by name; aliases are frames of their own
};

// Reads the "frames" and "metadata" dictionaries (formats 0 to 3). Errors name `name`, the frame and the key.
Result<SheetDef> parseSheet(const PValue& root, const std::string& name);
// Reads the property list at `path`. A sheet that names no texture gets its own file name with ".png" for
// ".plist" (no folder).
Result<SheetDef> loadSheet(const std::string& path);

}  // namespace eng
