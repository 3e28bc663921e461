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
        QTest::newRow("larger than any rendering") << 200 << 1.0 << 96;
    }

    void picturesComeInTheSizeAskedFor() {
        QFETCH(int, size);
        QFETCH(qreal, ratio);
        QFETCH(int, devicePixels);

        const QPixmap picture =
            ProgramPicture(QStringLiteral("print")).pixmap(QSize(size, size), ratio);

        QCOMPARE(picture.size(), QSize(devicePixels, devicePixels));
        QVERIFY(!picture.toImage().allGray());
    }

    void disabledPicturesAreGreyed() {
        const QIcon picture = ProgramPicture(QStringLiteral("print"));

        const QImage disabled = picture.pixmap(QSize(28, 28), QIcon::Disabled).toImage();

        QCOMPARE(disabled.size(), QSize(28, 28));
        QVERIFY(disabled.allGray());
        QVERIFY(disabled != picture.pixmap(QSize(28, 28)).toImage());
    }
};

QTEST_MAIN(TestWindowLook)
#include "test_window_look.moc"
