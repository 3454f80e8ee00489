#pragma once

class QIcon;

namespace q5 {

// Registers the pictures bundled with the windows; the windows' library is static, so its
// resources must be registered once before they are used.
void loadResources();

// The program's picture, one icon shared by every window, so that it is read and drawn once
// for each size rather than once for each window.
const QIcon& programIcon();

}  // namespace q5
