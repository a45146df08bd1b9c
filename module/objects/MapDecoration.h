// Map entries that only decorate the map or set a progress flag: guide arrows, covers and the event switcher.
// Each adds what it stands for and returns no object.
#pragma once

#include "objects/SDObjectData.h"

namespace decoration {

// "guide_x": the sideways floor arrow, mirrored when "param" is not 0; story mode only.
eng::Ptr<SDObject> guideX(const SDObjectData::Entry& entry);
// "guide_y": the upright floor arrow, flipped when "param" is not 0; story mode only.
eng::Ptr<SDObject> guideY(const SDObjectData::Entry& entry);
// "cover": the numbered cover picture of "param", drawn above the player, in every mode.
eng::Ptr<SDObject> cover(const SDObjectData::Entry& entry);
// "eventSwitcher": "2001" starts the mini-key search (event switch 27); story mode only.
eng::Ptr<SDObject> eventSwitcher(const SDObjectData::Entry& entry);

}  // namespace decoration
