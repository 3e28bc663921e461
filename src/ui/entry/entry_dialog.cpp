#include "ui/entry/entry_dialog.h"

TForm2::TForm2(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("Datos")); }
