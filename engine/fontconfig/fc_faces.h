// Faces as fontconfig chooses them on the desktop: the game's font names as fontconfig patterns over the
// installed faces.
#pragma once

#include <memory>

#include "engine/text/faces.h"

namespace eng {

// Fontconfig reads its configuration (FONTCONFIG_FILE and the usual files) at the first look-up.
std::unique_ptr<FaceFinder> makeFontconfigFaces();

}  // namespace eng
