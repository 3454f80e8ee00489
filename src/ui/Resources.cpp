#include "Resources.h"

#include <QIcon>
#include <QtGlobal>

static void registerQ5Resources() {
  Q_INIT_RESOURCE(q5);
}

namespace q5 {

void loadResources() {
  static const bool registered = (registerQ5Resources(), true);
  Q_UNUSED(registered);
}

const QIcon& programIcon() {
  loadResources();
  // Never destroyed: an icon must not outlive the application's pictures machinery.
  static const QIcon* icon = new QIcon(QStringLiteral(":/q5/q5.svg"));
  return *icon;
}

}  // namespace q5
