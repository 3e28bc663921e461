#pragma once

#include <QIcon>
#include <QString>

// "Discotario": the application's title, caption of its boxes, name of its
// single-instance lock.
QString ApplicationTitle();

// The program's version, as the build names it ("1.0.0").
QString ApplicationVersion();

// The program's own icon, on every window and in the about box.
QIcon ApplicationIcon();
