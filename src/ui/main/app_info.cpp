#include "ui/main/app_info.h"

QString ApplicationTitle() {
    return QStringLiteral("Discotario");
}

QString ApplicationVersion() {
    return QStringLiteral(DISCOTARIO_VERSION);
}

QIcon ApplicationIcon() {
    return QIcon(QStringLiteral(":/icons/discotario.svg"));
}
