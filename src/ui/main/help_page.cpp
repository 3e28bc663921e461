/*
 * Finds the help page on disk and shows it, preferring the desktop's program for web pages.
 * FindHelpPage looks in the data folder's "ayuda" first and then in the installed folder.
 * OpenHelpPage falls back to the copy built into the resources when neither folder has the page.
 * ShowHelpWindow finds its window by object name, so later calls load the new page into the same
 * window.
 */
#include "ui/main/help_page.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>

namespace {

const QString PageName = QStringLiteral("menu_principal.htm");
const QString HelpWindowName = QStringLiteral("helpWindow");

}  // namespace

QString FindHelpPage(const QString& dataFolder, const QString& programFolder) {
    // The data folder comes first, so a page there wins over the installed one.
    for (const QString& folder : {QDir(dataFolder).filePath(QStringLiteral("ayuda")),
                                  QDir(programFolder).filePath(DISCOTARIO_INSTALLED_HELP)}) {
        const QFileInfo page(QDir(folder), PageName);
        if (page.isFile()) {
            // cleanPath removes the ".." that the installed path carries.
            return QDir::cleanPath(page.absoluteFilePath());
        }
    }
    return {};
}

void OpenHelpPage(QWidget* owner) {
    const QString page = FindHelpPage(QDir::currentPath(), QCoreApplication::applicationDirPath());
    if (page.isEmpty()) {
        ShowHelpWindow(owner, QUrl(QStringLiteral("qrc:/ayuda/") + PageName));
    } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page))) {
        ShowHelpWindow(owner, QUrl::fromLocalFile(page));
    }
}

void ShowHelpWindow(QWidget* owner, const QUrl& page) {
    // Only a direct child with this name counts, so each owner keeps at most one help window.
    auto* window = owner->findChild<QTextBrowser*>(HelpWindowName, Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new QTextBrowser(owner);
        window->setObjectName(HelpWindowName);
        window->setWindowFlag(Qt::Window);
        window->setOpenExternalLinks(true);
        window->resize(640, 560);
        // Over the window it was asked from, where the reader is looking.
        window->move(owner->window()->geometry().center() - window->rect().center());
        // The window's title follows the title of each page the reader moves to.
        QObject::connect(window, &QTextBrowser::sourceChanged, window,
                         [window] { window->setWindowTitle(window->documentTitle()); });
    }
    window->setSource(page);
    window->show();
    window->raise();
    window->activateWindow();
}
