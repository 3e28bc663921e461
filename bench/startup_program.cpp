// The program's own start, exactly as main() runs it, ended at the first
// paint of its main window.
#include "first_paint.h"
#include "ui/main/application.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TFirstPaintReporter reporter;
    app.installEventFilter(&reporter);
    return RunDiscotario(app);
}
