#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QDialog;
class QWidget;

// The full name of the account data's GECOS field: the text before its first
// comma, without surrounding blanks; "Unknown user" when there is none.
QString FullNameFromGecos(const char* gecos);

// The full name of the user running the program.
QString UserFullName();

// The machine's total physical memory in kilobytes.
qint64 TotalPhysicalMemoryKB();

// A whole number with a dot between groups of three digits ("16.318.212").
QString GroupedThousands(qint64 number);

// The about box "Acerca de...": banner, icon, name, version, rights notice,
// the user's name, the memory, one close button.
std::unique_ptr<QDialog> CreateAboutBox(QWidget* parent);

// Shows the about box and waits until it is closed.
void ShowAboutBox(QWidget* parent);
