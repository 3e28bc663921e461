#pragma once

#include "data_directory.h"
#include "ui/main/dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"

// Puts `dialogs` in place of the real boxes and dialogs while it lives.
class TDialogsScope {
  public:
    explicit TDialogsScope(TDialogs& dialogs) { SetDialogs(&dialogs); }
    ~TDialogsScope() { SetDialogs(nullptr); }
    TDialogsScope(const TDialogsScope&) = delete;
    TDialogsScope& operator=(const TDialogsScope&) = delete;
};

// Points a window's process-wide reference (Form1 ... Form7) at `window`
// while it lives.
template <typename TWindow>
class TFormReference {
  public:
    TFormReference(TWindow*& reference, TWindow& window) : reference_(reference) {
        reference_ = &window;
    }
    ~TFormReference() { reference_ = nullptr; }
    TFormReference(const TFormReference&) = delete;
    TFormReference& operator=(const TFormReference&) = delete;

  private:
    TWindow*& reference_;
};

// The main window and the command window under test, as the program has
// them: made in a fresh data folder, reachable through Form1 and the
// window's own reference, every box and dialog answered by `dialogs`. All of
// it is undone in the reverse order.
template <typename TWindow>
class TWindowFixture {
  public:
    TWindowFixture(TWindow*& reference, TDialogs& dialogs)
        : dialogsScope_(dialogs),
          mainReference_(Form1, Main),
          windowReference_(reference, Window) {}

  private:
    TDataDirectory data_;
    TDialogsScope dialogsScope_;

  public:
    TForm1 Main;
    TWindow Window;

  private:
    TFormReference<TForm1> mainReference_;
    TFormReference<TWindow> windowReference_;
};
