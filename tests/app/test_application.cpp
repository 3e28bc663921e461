#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "app/application.h"
#include "data_directory.h"
#include "output/export_window.h"
#include "output/print_window.h"
#include "output/search_window.h"
#include "ui/entry/entry_dialog.h"
#include "ui/main/acknowledgements.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"

namespace {

// A main window that writes down when it is asked to close.
class TRecordingWindow : public QWidget {
  public:
    explicit TRecordingWindow(QStringList& log) : log_(log) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        log_ << QStringLiteral("window closed");
        event->accept();
    }

  private:
    QStringList& log_;
};

// Notes whether the command windows existed when the main window was first
// painted.
class TPaintWatcher : public QObject {
  public:
    bool Painted = false;
    bool CommandWindowsAtFirstPaint = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !Painted) {
            Painted = true;
            CommandWindowsAtFirstPaint = Form2 != nullptr;
        }
        return false;
    }
};

}  // namespace

// A command of the window that waits for the person in a nested event loop.
using TWaitingCommand = std::function<void(QWidget& window)>;
Q_DECLARE_METATYPE(TWaitingCommand)

// A command of the main window, and the window it should bring up.
using TMainWindowCommand = void (TForm1::*)();
using TCommandWindowOf = std::function<QWidget*()>;
Q_DECLARE_METATYPE(TMainWindowCommand)
Q_DECLARE_METATYPE(TCommandWindowOf)

namespace {

// Each command of the main window that opens a window, that window, and
// whether the main window waits disabled while it is open.
void AddCommandWindowRows() {
    QTest::addColumn<TMainWindowCommand>("command");
    QTest::addColumn<TCommandWindowOf>("window");
    QTest::addColumn<bool>("mainWindowWaits");
    QTest::newRow("Nuevo") << &TForm1::OutlookBtn6Click << TCommandWindowOf([] { return Form2; })
                           << true;
    QTest::newRow("double click on a title")
        << &TForm1::ListView11DblClick << TCommandWindowOf([] { return Form2; }) << false;
    QTest::newRow("Agradecimientos")
        << &TForm1::OutlookBtn9Click << TCommandWindowOf([] { return Form3; }) << true;
    QTest::newRow("Exportar") << &TForm1::OutlookBtn11Click
                              << TCommandWindowOf([] { return Form4; }) << true;
    QTest::newRow("Buscar") << &TForm1::OutlookBtn12Click << TCommandWindowOf([] { return Form5; })
                            << true;
    QTest::newRow("Imprimir") << &TForm1::Imprimir1Click << TCommandWindowOf([] { return Form6; })
                              << true;
    QTest::newRow("Opciones") << &TForm1::Opciones1Click << TCommandWindowOf([] { return Form7; })
                              << true;
}

// The program's windows in a data folder with one PlayStation title, that
// title shown and selected.
void ShowOneTitle(TProgramWindows& windows) {
    windows.ShowMainWindow();
    QTRY_VERIFY(Form7 != nullptr);
    Form1->OutlookBtn1Click();
    Form1->SelectRow(0);
}

// Opens the window of the row's command over the program's windows.
QWidget* OpenRowsWindow(TProgramWindows& windows) {
    QFETCH(TMainWindowCommand, command);
    QFETCH(TCommandWindowOf, window);
    ShowOneTitle(windows);
    (Form1->*command)();
    return window();
}

}  // namespace

class TestApplication : public QObject {
    Q_OBJECT

  private slots:
    void closeWaitsForTheCommandInProgress_data() {
        QTest::addColumn<TWaitingCommand>("command");
        QTest::newRow("message box with OK") << TWaitingCommand([](QWidget& window) {
            QMessageBox::warning(&window, QStringLiteral("Warning"), QStringLiteral("Texto"));
        });
        QTest::newRow("question without an escape button") << TWaitingCommand([](QWidget& window) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Discotario"),
                            QStringLiteral("¿Continuar?"), QMessageBox::Yes | QMessageBox::No,
                            &window);
            box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
            box.exec();
        });
        QTest::newRow("dialog") << TWaitingCommand([](QWidget& window) {
            QDialog dialog(&window);
            dialog.exec();
        });
        QTest::newRow("popup menu") << TWaitingCommand([](QWidget& window) {
            QMenu menu(&window);
            menu.addAction(QStringLiteral("&Borrar titulo"));
            menu.exec(window.mapToGlobal(QPoint(10, 10)));
        });
    }
    void closeWaitsForTheCommandInProgress() {
        QFETCH(TWaitingCommand, command);
        QStringList log;
        TRecordingWindow window(log);
        window.show();
        QTimer::singleShot(0, &window, [&] {
            // The ending signal arrives while the command waits.
            QTimer::singleShot(50, &window, [&] { CloseAndQuit(&window); });
            command(window);
            log << QStringLiteral("command returned");
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(log, QStringList({"command returned", "window closed"}));
    }

    void commandsOpenTheirWindows_data() { AddCommandWindowRows(); }
    // The program connects every command that opens a window to that window,
    // and to no other.
    void commandsOpenTheirWindows() {
        QFETCH(bool, mainWindowWaits);
        TDataDirectory data;
        data.Write("Psx.dat", data.PlatformFile({{"Uno", "1", "74 ", "No", "Pal", ""}}));
        TProgramWindows windows;

        const QWidget* window = OpenRowsWindow(windows);

        for (QWidget* each :
             std::initializer_list<QWidget*>{Form2, Form3, Form4, Form5, Form6, Form7}) {
            QCOMPARE(each->isVisible(), each == window);
        }
        QCOMPARE(Form1->isEnabled(), !mainWindowWaits);
    }

    void commandWindowsAreDialogsThatEscapeCloses_data() { AddCommandWindowRows(); }
    // A screen reader announces each window by its title as a dialog that
    // does not hold the program to itself, and Escape closes it wherever the
    // keyboard is, as its close box does.
    void commandWindowsAreDialogsThatEscapeCloses() {
        TDataDirectory data;
        data.Write("Psx.dat", data.PlatformFile({{"Uno", "1", "74 ", "No", "Pal", ""}}));
        TProgramWindows windows;
        QWidget* window = OpenRowsWindow(windows);

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
        QCOMPARE(accessible->role(), QAccessible::Dialog);
        QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
        QVERIFY(!accessible->state().modal);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget* keyboard = QApplication::focusWidget();
        QVERIFY(keyboard != nullptr && keyboard->window() == window);

        QTest::keyClick(keyboard, Qt::Key_Escape);

        QVERIFY(!window->isVisible());
        QVERIFY(Form1->isEnabled());
    }

    void commandWindowsComeUpCentred_data() { AddCommandWindowRows(); }
    // In the middle of the screen, frame included, every time it is shown,
    // wherever the person had moved it.
    void commandWindowsComeUpCentred() {
        TDataDirectory data;
        data.Write("Psx.dat", data.PlatformFile({{"Uno", "1", "74 ", "No", "Pal", ""}}));
        TProgramWindows windows;
        QFETCH(TMainWindowCommand, command);
        QWidget* window = OpenRowsWindow(windows);
        const QPoint middle = window->screen()->availableGeometry().center();
        QVERIFY((window->frameGeometry().center() - middle).manhattanLength() <= 1);
        window->move(window->pos() + QPoint(40, 30));
        window->close();

        (Form1->*command)();

        QVERIFY(window->isVisible());
        QVERIFY((window->frameGeometry().center() - middle).manhattanLength() <= 1);
    }

    void closesOnlyOnce() {
        QStringList log;
        TRecordingWindow window(log);
        window.show();
        QTimer::singleShot(0, &window, [&] {
            CloseAndQuit(&window);
            CloseAndQuit(&window);
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(log, QStringList({"window closed"}));
    }

    void standardButtonsSpeakSpanish_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("spanish");
        QTest::newRow("OK") << "OK"
                            << "Aceptar";
        QTest::newRow("Cancel") << "Cancel"
                                << "Cancelar";
        QTest::newRow("Yes") << "&Yes" << QStringLiteral("&Sí");
        QTest::newRow("Close") << "Close"
                               << "Cerrar";
    }
    void standardButtonsSpeakSpanish() {
        QFETCH(QString, english);
        QFETCH(QString, spanish);
        QTranslator translator;
        QVERIFY(LoadSpanishQtTexts(translator));
        QCOMPARE(translator.translate("QPlatformTheme", english.toUtf8().constData()), spanish);
    }

    void bringToFrontRestoresAMinimizedWindow() {
        QWidget window;
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        BringToFront(&window);
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
        QVERIFY(window.isVisible());
    }

    // The main window reaches the screen before the six others are built,
    // and they all exist before anything further is handled.
    void commandWindowsComeAfterTheFirstPaint() {
        TDataDirectory data;
        TProgramWindows windows;
        TPaintWatcher watcher;
        Form1->installEventFilter(&watcher);

        windows.ShowMainWindow();

        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QVERIFY(watcher.Painted);
        QVERIFY(!watcher.CommandWindowsAtFirstPaint);
        for (const QWidget* window :
             std::initializer_list<const QWidget*>{Form2, Form3, Form4, Form5, Form6, Form7}) {
            QVERIFY(window != nullptr);
            QVERIFY(!window->isVisible());
        }
    }
};

QTEST_MAIN(TestApplication)
#include "test_application.moc"
