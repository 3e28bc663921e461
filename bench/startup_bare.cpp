// The yardstick: a bare Qt Widgets program that shows one empty window of the
// main window's size.
#include <QMainWindow>

#include "first_paint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TFirstPaintReporter reporter;
    app.installEventFilter(&reporter);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Discotario"));
    window.resize(589, 405);
    window.show();
    return app.exec();
}
