/*
 * Checks the pictures that window_look supplies. ProgramPicture gives an icon whose pixmaps must
 * come out at the requested device size. DrawnPicture renders a drawing at a logical size for a
 * given pixel ratio. Each check also makes sure the result is in colour, except the disabled
 * state, which must be wholly grey.
 */
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "ui/main/window_look.h"

class TestWindowLook : public QObject {
    Q_OBJECT

  private slots:
    // Every size asked for comes out at that size in device pixels: from its
    // own rendering, from the next larger one scaled down, or for a dense
    // screen from the rendering twice as large.
    void picturesComeInTheSizeAskedFor_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("devicePixels");
        QTest::newRow("menu") << 16 << 1.0 << 16;
        QTest::newRow("toolbar caption") << 20 << 1.0 << 20;
        QTest::newRow("toolbar picture only") << 28 << 1.0 << 28;
        QTest::newRow("between two renderings") << 22 << 1.0 << 22;
        QTest::newRow("dense screen") << 28 << 2.0 << 56;
        // 200 is beyond the largest rendering, and the pixmap stays at 96 instead of being
        // enlarged.
        QTest::newRow("larger than any rendering") << 200 << 1.0 << 96;
    }

    void picturesComeInTheSizeAskedFor() {
        QFETCH(int, size);
        QFETCH(qreal, ratio);
        QFETCH(int, devicePixels);

        // With a ratio, the pixmap's size is in device pixels, size times ratio: 28 at 2.0 gives
        // 56.
        const QPixmap picture =
            ProgramPicture(QStringLiteral("print")).pixmap(QSize(size, size), ratio);

        QCOMPARE(picture.size(), QSize(devicePixels, devicePixels));
        QVERIFY(!picture.toImage().allGray());
    }

    // Drawings are rendered for the screen's density, not enlarged from a
    // small rendering.
    void drawingsAreRenderedForTheScreen_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("shown");
        const QString banner = QStringLiteral(":/pictures/about_banner.svg");
        const QString thanks = QStringLiteral(":/pictures/acknowledgements.svg");
        // An empty QSize asks for the drawing's own size, here 411 by 74.
        QTest::newRow("its own size") << banner << QSize() << 1.0 << QSize(411, 74);
        QTest::newRow("its own size, dense screen") << banner << QSize() << 2.0 << QSize(411, 74);
        QTest::newRow("a given size") << thanks << QSize(371, 194) << 1.0 << QSize(371, 194);
        QTest::newRow("a given size, dense screen")
            << thanks << QSize(371, 194) << 2.0 << QSize(371, 194);
    }
    void drawingsAreRenderedForTheScreen() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(QSize, shown);

        const QPixmap picture = DrawnPicture(path, size, ratio);

        QCOMPARE(picture.deviceIndependentSize().toSize(), shown);
        // Device size is the logical size times the ratio, so 411×74 at 2.0 gives 822×148.
        QCOMPARE(picture.size(), shown * ratio);
        QVERIFY(!picture.toImage().allGray());
    }

    void disabledPicturesAreGreyed() {
        const QIcon picture = ProgramPicture(QStringLiteral("print"));

        const QImage disabled = picture.pixmap(QSize(28, 28), QIcon::Disabled).toImage();

        QCOMPARE(disabled.size(), QSize(28, 28));
        QVERIFY(disabled.allGray());
        // It also differs from the normal pixmap, so greying really changed it.
        QVERIFY(disabled != picture.pixmap(QSize(28, 28)).toImage());
    }
};

QTEST_MAIN(TestWindowLook)
#include "test_window_look.moc"
