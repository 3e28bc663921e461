/*
 * Tests FindHelpPage's search order, OpenHelpPage's choice between the desktop's browser and a
 * help window of the program's own, and that window following links. THelpFolders lays out a
 * temporary data folder with an installed tree beside it. It writes each page with its folder as
 * the title, so a window's title tells which copy it shows. TUrlCatcher registers itself as the
 * handler for file URLs and records them, so a test sees what was handed to the desktop.
 */
#include <QDesktopServices>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <optional>

#include "ui/main/help_page.h"

namespace {

// Stands for the desktop's program for web pages.
class TUrlCatcher : public QObject {
    Q_OBJECT

  public:
    // The handler exists only while a TUrlCatcher lives; the destructor removes it so later tests
    // find none.
    TUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~TUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> Opened;

  public slots:
    void Open(const QUrl& url) { Opened << url; }
};

// A data folder and an installed tree beside it (<root>/prefix/bin for the
// program), each holding the help page when asked to.
class THelpFolders {
  public:
    // prefix/bin is passed as the program's folder, and the installed page goes in
    // prefix/share/discotario/ayuda, next to it under prefix.
    THelpFolders(bool inData, bool installed) {
        QDir root(root_.path());
        QVERIFY(root.mkpath("data") && root.mkpath("prefix/bin"));
        if (inData) {
            Write("data/ayuda");
        }
        if (installed) {
            Write("prefix/share/discotario/ayuda");
        }
    }

    QString Path(const QString& below) const { return root_.filePath(below); }

  private:
    void Write(const QString& folder) {
        QVERIFY(QDir(root_.path()).mkpath(folder));
        QFile page(Path(folder + "/menu_principal.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The title is the folder relative to the root, for example "data/ayuda", which opening's
        // windowTitle column expects.
        page.write("<html><head><title>" + folder.toUtf8() + "</title></head></html>");
    }

    QTemporaryDir root_;
};

// Returns the owner's one QTextBrowser child. It returns nullptr when there is none or more than
// one, so a second window also fails the checks.
QTextBrowser* HelpWindow(const QWidget& owner) {
    const auto windows = owner.findChildren<QTextBrowser*>();
    return windows.size() == 1 ? windows.front() : nullptr;
}

}  // namespace

class TestHelpPage : public QObject {
    Q_OBJECT

  private slots:
    void lookupOrder_data() {
        QTest::addColumn<bool>("inData");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("found");
        // With both pages present, the data folder's copy is found.
        QTest::newRow("the data folder's first") << true << true << "data/ayuda";
        QTest::newRow("the installed one") << false << true << "prefix/share/discotario/ayuda";
        QTest::newRow("none") << false << false << "";
    }
    void lookupOrder() {
        QFETCH(bool, inData);
        QFETCH(bool, installed);
        QFETCH(QString, found);
        const THelpFolders folders(inData, installed);
        // FindHelpPage returns the full path of menu_principal.htm, or an empty QString when
        // neither folder holds it.
        QCOMPARE(FindHelpPage(folders.Path("data"), folders.Path("prefix/bin")),
                 found.isEmpty() ? QString() : folders.Path(found + "/menu_principal.htm"));
    }

    void opening_data() {
        QTest::addColumn<bool>("inData");
        QTest::addColumn<bool>("desktopOpens");  // offscreen, nothing opens a page
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("windowTitle");  // empty: no window of the program's own
        QTest::newRow("a found page opens on the desktop") << true << true << true << "";
        QTest::newRow("a found page nothing opens shows in the program")
            << true << false << false << "data/ayuda";
        QTest::newRow("without a page the program shows its own copy")
            << false << true << false << "Ayuda de Discotario";
    }
    void opening() {
        QFETCH(bool, inData);
        QFETCH(bool, desktopOpens);
        QFETCH(bool, opened);
        QFETCH(QString, windowTitle);
        const THelpFolders folders(inData, false);
        const QString previous = QDir::currentPath();
        // OpenHelpPage searches from the current directory, so the test moves into the data folder
        // and moves back before its checks.
        QVERIFY(QDir::setCurrent(folders.Path("data")));
        // Without a catcher no file handler is set, and offscreen nothing opens the page, so the
        // program falls back to its window.
        std::optional<TUrlCatcher> desktop;
        if (desktopOpens) {
            desktop.emplace();
        }
        QWidget owner;

        OpenHelpPage(&owner);
        OpenHelpPage(&owner);  // one window however often it is asked for

        QDir::setCurrent(previous);
        if (desktop) {
            const QUrl page = QUrl::fromLocalFile(folders.Path("data/ayuda/menu_principal.htm"));
            // Both calls reach the desktop, so a found page is handed over twice.
            QCOMPARE(desktop->Opened, (opened ? QList<QUrl>{page, page} : QList<QUrl>{}));
        }
        QTextBrowser* window = HelpWindow(owner);
        // A window must exist exactly when a title is expected.
        QCOMPARE(window != nullptr, !windowTitle.isEmpty());
        if (window) {
            QVERIFY(window->isWindow() && window->isVisible());
            QCOMPARE(window->windowTitle(), windowTitle);
        }
    }

    // The window follows the page's links inside it, as a browser would.
    void theHelpWindowFollowsLinks() {
        QWidget owner;
        ShowHelpWindow(&owner, QUrl(QStringLiteral("qrc:/ayuda/menu_principal.htm")));
        QTextBrowser* window = HelpWindow(owner);
        QVERIFY(window);
        QVERIFY(window->openExternalLinks());
        // Jumping to the #buscar anchor must scroll the view, so the anchor resolves inside the
        // window.
        window->setSource(QUrl(QStringLiteral("qrc:/ayuda/menu_principal.htm#buscar")));
        QVERIFY(window->verticalScrollBar()->value() > 0);
    }
};

QTEST_MAIN(TestHelpPage)
#include "test_help_page.moc"
