#include "ui/options/options_dialog.h"

TForm7::TForm7(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("Opciones")); }
