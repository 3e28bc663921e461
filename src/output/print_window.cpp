#include "output/print_window.h"

TForm6::TForm6(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("Imprimir")); }
