// The program's own start, exactly as main() runs it, ended at the first
// paint of its main window.
#include "app/application.h"
#include "first_paint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TFirstPaintReporter reporter;
    app.installEventFilter(&reporter);
    return RunDiscotario(app);
}
