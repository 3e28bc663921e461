#include "app/application.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <thread>

#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "output/export_window.h"
#include "output/print_window.h"
#include "output/search_window.h"
#include "ui/entry/entry_dialog.h"
#include "ui/main/acknowledgements.h"
#include "ui/main/app_info.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"

// How long the other windows wait for the main window to reach the screen;
// a desktop may keep it covered, and they are then built all the same.
constexpr int LongestWaitForFirstPaintMs = 1000;

namespace {

// Makes a window, owned by `owner` and reachable through `reference`.
template <typename TWindow>
void Create(std::unique_ptr<TWindow>& owner, TWindow*& reference) {
    owner = std::make_unique<TWindow>();
    reference = owner.get();
}

// Each command of the main window that opens another window, to that
// window's opening function.
void ConnectCommandWindows(TForm1& mainWindow) {
    QObject::connect(&mainWindow, &TForm1::NewTitleRequested, Form2, &TForm2::OpenForNew);
    QObject::connect(&mainWindow, &TForm1::EditTitleRequested, Form2, &TForm2::OpenForEdit);
    QObject::connect(&mainWindow, &TForm1::AcknowledgementsRequested, Form3,
                     &TForm3::OpenOverMainWindow);
    QObject::connect(&mainWindow, &TForm1::ExportRequested, Form4, &TForm4::OpenForExport);
    QObject::connect(&mainWindow, &TForm1::SearchRequested, Form5, &TForm5::OpenForSearch);
    QObject::connect(&mainWindow, &TForm1::PrintRequested, Form6, &TForm6::OpenForPrint);
    QObject::connect(&mainWindow, &TForm1::OptionsRequested, Form7, &TForm7::OpenOverMainWindow);
}

}  // namespace

TProgramWindows::TProgramWindows() {
    Create(form1_, Form1);
    Form1->FormCreate();
}

void TProgramWindows::ShowMainWindow() {
    Form1->winId();
    Form1->windowHandle()->installEventFilter(this);
    Form1->show();
    QTimer::singleShot(LongestWaitForFirstPaintMs, this, &TProgramWindows::CreateCommandWindows);
}

bool TProgramWindows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Expose || form2_) {
        return false;
    }
    // Let the window paint and put its picture on the screen, then build the
    // others before returning to the queue of window system events.
    watched->event(event);
    if (static_cast<QWindow*>(watched)->isExposed()) {
        CreateCommandWindows();
    }
    return true;
}

void TProgramWindows::CreateCommandWindows() {
    if (form2_) {
        return;
    }
    Form1->windowHandle()->removeEventFilter(this);
    Create(form2_, Form2);
    Create(form3_, Form3);
    Create(form4_, Form4);
    Create(form5_, Form5);
    Create(form6_, Form6);
    Create(form7_, Form7);
    ConnectCommandWindows(*Form1);
}

TProgramWindows::~TProgramWindows() {
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    Form7 = nullptr;
}

void BringToFront(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void CloseAndQuit(QWidget* window) {
    if (!window->isVisible()) {
        return;  // already closed: its close handling has run
    }
    // A command waiting in a nested event loop (a box, a dialog) must return
    // before the window closes, or it would go on working on closed files.
    if (QThread::currentThread()->loopLevel() > 1) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
        QTimer::singleShot(10, window, [window] { CloseAndQuit(window); });
        return;
    }
    if (window->close()) {
        // exit(), unlike quit(), does not ask the other windows to close.
        QCoreApplication::exit(0);
    }
}

bool LoadSpanishQtTexts(QTranslator& translator) {
    return translator.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

int RunDiscotario(QApplication& app) {
    // Reading the desktop's fonts is the slowest step towards the first line
    // of text: a second core does it while the start goes on, and the main
    // window waits for it only when it first measures a text.
    const std::jthread fontReader([] { QFontDatabase::families(); });
    app.setApplicationName(ApplicationTitle());
    app.setApplicationVersion(ApplicationVersion());
    app.setWindowIcon(ApplicationIcon());
    // Lets the desktop match the windows with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(DISCOTARIO_APP_ID));
    // The menu stays in the main window, whose fixed client area lies below
    // it, even on desktops that gather menus in a bar of their own.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QTranslator qtTexts;
    if (LoadSpanishQtTexts(qtTexts)) {
        app.installTranslator(&qtTexts);
    }

    // Before any data file is touched: a second start must leave them alone.
    TSingleInstance instance(UserRuntimeDirectory(), ApplicationTitle());
    if (!instance.Claim()) {
        return 0;
    }
    // Also before the files are unscrambled, so that a signal arriving from
    // here on waits for the event loop instead of leaving them plain.
    TTerminationSignals terminationSignals;

    TProgramWindows windows;
    QObject::connect(&instance, &TSingleInstance::ActivationRequested, Form1,
                     [] { BringToFront(Form1); });
    QObject::connect(&terminationSignals, &TTerminationSignals::Received, Form1,
                     [] { CloseAndQuit(Form1); });
    windows.ShowMainWindow();
    return app.exec();
}
