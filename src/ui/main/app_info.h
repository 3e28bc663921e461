#pragma once

#include <QString>

// "Discotario": the application's title, caption of its boxes, name of its
// single-instance lock.
QString ApplicationTitle();
