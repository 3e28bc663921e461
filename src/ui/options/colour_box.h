#pragma once

#include <QLineEdit>

#include "ui/main/appearance.h"

// A small read-only box that shows one option's colour: as its own
// background, or as the colour of its sample text. A click, Space or Enter
// asks for a new colour.
class TColourBox : public QLineEdit {
    Q_OBJECT

  public:
    enum class TShows { Background, Text };

    TColourBox(TShows shows, const QString& name, QWidget* parent);

    // clNone shows no colour: the box looks like any other field.
    void ShowColour(TColor colour);
    TColor ShownColour() const { return shown_; }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TShows shows_;
    TColor shown_ = clNone;
};
