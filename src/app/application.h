#pragma once

#include <QObject>
#include <memory>

#include "ui/main/forms.h"

class QApplication;
class QTranslator;
class QWidget;

// The program from start to end, in the current directory: one instance per
// user, the seven windows, the main window shown, the event loop. Returns the
// process's exit code.
int RunDiscotario(QApplication& app);

// Loads Qt's own texts (standard buttons and dialogs) in Spanish.
bool LoadSpanishQtTexts(QTranslator& translator);

// The seven windows, created in their fixed order (the main window's
// FormCreate runs before the others exist) and reachable through Form1 ...
// Form7 while this object lives. All start hidden.
//
// ShowMainWindow shows the main window; the other six are built as soon as
// its first picture has reached the screen, before any later event of the
// window system (a key, a click) is handled. Building them first would keep
// the main window from the screen for as long.
class TProgramWindows : public QObject {
  public:
    TProgramWindows();
    ~TProgramWindows() override;

    void ShowMainWindow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateCommandWindows();

    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TForm6> form6_;
    std::unique_ptr<TForm7> form7_;
};

// What the running instance does when a later start asks for it: restore the
// window if minimized, raise it and make it the active one.
void BringToFront(QWidget* window);

// Closes `window` the way a person would, so its close handling runs exactly
// once, and then ends the event loop. Boxes and dialogs open on top of it are
// dismissed first, and the close waits until the commands that opened them
// have returned.
void CloseAndQuit(QWidget* window);
