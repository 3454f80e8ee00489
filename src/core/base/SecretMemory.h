#pragma once

#include <QString>

namespace q5 {

// Keeps the process out of core dumps from now on, where the system allows it (Linux): a dump
// taken during a write would hold the current and new passwords. Call it as soon as a password
// is held.
void keepOutOfCoreDumps();

// Empties a text that holds a secret. Its characters are overwritten first when no other string
// shares them; a shared buffer is left to the last of its holders, so wipe every holder.
void wipe(QString& text);

}  // namespace q5
