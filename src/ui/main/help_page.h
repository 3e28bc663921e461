#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// The help page, "ayuda/menu_principal.htm": in the data folder first, then
// in the share folder installed beside the program
// (<bin>/../share/discotario/ayuda), so an installed, moved or unpacked
// program finds its help without a copy anywhere. Empty when neither holds it.
QString FindHelpPage(const QString& dataFolder, const QString& programFolder);

// Opens the help page with the desktop's program for web pages. When no page
// is found, or no program opens it, the page shows in a window of the
// program's own, owned by `owner`: the found page, or else the copy built
// into the program.
void OpenHelpPage(QWidget* owner);

// The program's own help window, reading `page` and following its links.
void ShowHelpWindow(QWidget* owner, const QUrl& page);
