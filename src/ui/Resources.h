#pragma once

namespace q5 {

// Registers the pictures bundled with the windows; the windows' library is static, so its
// resources must be registered once before they are used.
void loadResources();

}  // namespace q5
