// Routes SDL's own log messages (warnings and worse) into the engine log instead of stderr.
#pragma once

namespace eng {

// Safe to call from every backend's set-up; only the first call installs the route.
void routeSdlLog();

}  // namespace eng
