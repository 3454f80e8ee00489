#include "Resources.h"

#include <QtGlobal>

static void registerQ5Resources() {
  Q_INIT_RESOURCE(q5);
}

namespace q5 {

void loadResources() {
  static const bool registered = (registerQ5Resources(), true);
  Q_UNUSED(registered);
}

}  // namespace q5
