#pragma once

class QWidget;

// "Acerca de...": the modal about box of the program.
void ShowAboutBox(QWidget* parent);
