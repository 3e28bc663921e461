/*
 * Tests the acknowledgements form by installing a recorder as the http and https URL handler, so
 * each URL the form opens is captured instead of launching a browser. One data-driven test runs
 * each way of leaving the form against a disabled main window. It then requires the form to be
 * hidden, the main window enabled again, and the web site opened only when the picture was
 * activated. A second test checks the picture's size, placement, loaded pixels, cursor, keyboard
 * reach and accessible name.
 */
#include <QDesktopServices>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <functional>

#include "ui/main/acknowledgements.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "window_fixture.h"

// Stands in for the desktop's browser: records what the window asks to open.
class TUrlRecorder : public QObject {
    Q_OBJECT

  public:
    // Keeps every URL in the order it was received.
    QList<QUrl> opened;

  public slots:
    // Must be a slot, because setUrlHandler is given the method by the name "Open".
    void Open(const QUrl& url) { opened << url; }
};

using TCloseAction = std::function<void(TForm3&)>;
// Registering the std::function type lets it serve as a QTest data column.
Q_DECLARE_METATYPE(TCloseAction)

class TestAcknowledgements : public QObject {
    Q_OBJECT

  private slots:
    // One registration serves every row, and cleanupTestCase removes it so no handler is left
    // pointing at browser_.
    void initTestCase() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser_, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser_, "Open");
    }
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    // Only the plain close leaves the site unopened. A click, Enter, Return or Space on the
    // picture must each open it exactly once.
    void closingEnablesTheMainWindow_data() {
        QTest::addColumn<TCloseAction>("action");
        QTest::addColumn<bool>("opensWebSite");
        QTest::newRow("close box") << TCloseAction([](TForm3& form) { form.close(); }) << false;
        QTest::newRow("picture clicked")
            << TCloseAction([](TForm3& form) { QTest::mouseClick(form.Image1, Qt::LeftButton); })
            << true;
        QTest::newRow("Enter on the picture")
            << TCloseAction([](TForm3& form) { QTest::keyClick(form.Image1, Qt::Key_Enter); })
            << true;
        QTest::newRow("Return on the picture")
            << TCloseAction([](TForm3& form) { QTest::keyClick(form.Image1, Qt::Key_Return); })
            << true;
        QTest::newRow("Space on the picture")
            << TCloseAction([](TForm3& form) { QTest::keyClick(form.Image1, Qt::Key_Space); })
            << true;
    }
    void closingEnablesTheMainWindow() {
        QFETCH(TCloseAction, action);
        QFETCH(bool, opensWebSite);
        TForm1 mainWindow;
        TForm3 form;
        const TFormReference mainReference(Form1, mainWindow);
        // browser_ outlives each row, so earlier rows' URLs are cleared here.
        browser_.opened.clear();

        // Disabling the main window first shows that leaving the form is what re-enables it.
        mainWindow.setEnabled(false);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Image1->setFocus();
        action(form);

        QVERIFY(!form.isVisible());
        QVERIFY(mainWindow.isEnabled());
        const QList<QUrl> expected =
            opensWebSite ? QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/discotario/"))}
                         : QList<QUrl>{};
        // An empty list or a single URL is required, so a second opening also fails.
        QCOMPARE(browser_.opened, expected);
    }

    void pictureIsShownAndReachable() {
        TForm3 form;
        QCOMPARE(form.Image1->size(), QSize(371, 194));
        QVERIFY(form.rect().contains(form.Image1->geometry()));
        // A picture that failed to load would leave the button one flat colour.
        const QImage shown = form.Image1->grab().toImage();
        QSet<QRgb> colours;
        // Samples every seventh pixel along the middle row. With a 371-pixel width that gives 53
        // samples, x from 0 to 364.
        for (int x = 0; x < shown.width(); x += 7) {
            colours << shown.pixel(x, shown.height() / 2);
        }
        QVERIFY(colours.size() > 3);
        QCOMPARE(form.Image1->cursor().shape(), Qt::PointingHandCursor);
        // Tab focus lets keyboard users reach the picture. The accessible name gives screen
        // readers something to announce.
        QVERIFY(form.Image1->focusPolicy() & Qt::TabFocus);
        QVERIFY(!form.Image1->accessibleName().isEmpty());
    }

  private:
    TUrlRecorder browser_;
};

QTEST_MAIN(TestAcknowledgements)
#include "test_acknowledgements.moc"
