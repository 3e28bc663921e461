#include "ui/main/app_info.h"

QString ApplicationTitle() { return QStringLiteral("Discotario"); }
