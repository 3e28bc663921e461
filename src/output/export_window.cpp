#include "output/export_window.h"

TForm4::TForm4(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("Exportar a Html")); }
