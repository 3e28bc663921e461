#pragma once

#include <QWidget>

// "Imprimir"
class TForm6 : public QWidget {
    Q_OBJECT

public:
    explicit TForm6(QWidget* parent = nullptr);
};
