/*
 * Tests application-level helpers: CloseAndQuit while a command waits in a nested event loop,
 * closing only once, the Spanish texts for Qt's standard buttons, BringToFront on a minimized
 * window, and the order in which TProgramWindows builds its windows. The close tests run
 * QCoreApplication::exec themselves and judge by the log that TRecordingWindow keeps. The
 * command's return must come before the close, and the close must appear once. The start-up test
 * watches the main window's first paint through the TPaintWatcher event filter.
 */
#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "main_window_fixture.h"
#include "output/export_window.h"
#include "output/print_window.h"
#include "output/search_window.h"
#include "ui/entry/entry_dialog.h"
#include "ui/main/acknowledgements.h"
#include "ui/main/application.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"

namespace {

// A main window that writes down when it is asked to close.
class TRecordingWindow : public QWidget {
  public:
    // Keeps a reference to the test's log, so the log must outlive the window.
    explicit TRecordingWindow(QStringList& log) : log_(log) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        log_ << QStringLiteral("window closed");
        // Accepting the event lets the close go through, so the log entry marks a real close.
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
    // Only the first paint is noted, and later paints leave both fields alone. Returning false
    // passes every event on to the window unchanged.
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
// Registers the std::function alias so each data row can carry a command.
Q_DECLARE_METATYPE(TWaitingCommand)

class TestApplication : public QObject {
    Q_OBJECT

  private slots:
    // Each row blocks in a different way: a message box, a question with no escape button, a modal
    // dialog, and a popup menu.
    void closeWaitsForTheCommandInProgress_data() {
        QTest::addColumn<TWaitingCommand>("command");
        QTest::newRow("message box with OK") << TWaitingCommand([](QWidget& window) {
            QMessageBox::warning(&window, QStringLiteral("Warning"), QStringLiteral("Texto"));
        });
        QTest::newRow("question without an escape button") << TWaitingCommand([](QWidget& window) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Discotario"),
                            QStringLiteral("¿Continuar?"), QMessageBox::Yes | QMessageBox::No,
                            &window);
            // With no escape button, Escape cannot end the box, so only CloseAndQuit can get the
            // command to return.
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
        // The outer timer starts the command once the event loop runs. The inner 50 ms timer then
        // fires inside the command's own nested loop.
        QTimer::singleShot(0, &window, [&] {
            // The ending signal arrives while the command waits.
            QTimer::singleShot(50, &window, [&] { CloseAndQuit(&window); });
            command(window);
            log << QStringLiteral("command returned");
        });
        // exec returns only after CloseAndQuit quits the loop, so a hang here means the waiting
        // command was never ended.
        QCOMPARE(QCoreApplication::exec(), 0);
        // The order shows the close waits until the command has returned.
        QCOMPARE(log, QStringList({"command returned", "window closed"}));
    }

    void closesOnlyOnce() {
        QStringList log;
        TRecordingWindow window(log);
        window.show();
        QTimer::singleShot(0, &window, [&] {
            CloseAndQuit(&window);
            // The second call must not close the window again; the log must hold one entry.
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
        // Qt's button texts live in the QPlatformTheme context, and "&Yes" keeps its mnemonic
        // ampersand in both languages.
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
        // The filter goes on before ShowMainWindow so the first paint cannot be missed. Form1 must
        // already exist once TProgramWindows is built.
        Form1->installEventFilter(&watcher);

        windows.ShowMainWindow();

        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QVERIFY(watcher.Painted);
        QVERIFY(!watcher.CommandWindowsAtFirstPaint);
        // By the time the window is exposed, all six other windows must exist and still be hidden.
        for (const QWidget* window :
             std::initializer_list<const QWidget*>{Form2, Form3, Form4, Form5, Form6, Form7}) {
            QVERIFY(window != nullptr);
            QVERIFY(!window->isVisible());
        }
    }
};

// Unlike the appearance test, this one needs widgets, so it gets a full QApplication.
QTEST_MAIN(TestApplication)
#include "test_application.moc"
