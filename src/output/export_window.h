#pragma once

#include <QWidget>

// "Exportar a Html"
class TForm4 : public QWidget {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);
};
