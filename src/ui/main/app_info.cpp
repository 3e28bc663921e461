/*
 * Supplies the program's title, its version from the build's DISCOTARIO_VERSION macro and its
 * icon.
 */
#include "ui/main/app_info.h"

#include "ui/main/window_look.h"

QString ApplicationTitle() {
    return QStringLiteral("Discotario");
}

QString ApplicationVersion() {
    return QStringLiteral(DISCOTARIO_VERSION);
}

QIcon ApplicationIcon() {
    return ProgramPicture(QStringLiteral("discotario"));
}
