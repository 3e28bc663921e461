/*
 * Checks the about box's helper functions and the dialog built from them. Data-driven rows cover
 * the full name taken from an account's GECOS text and dot-grouped thousands. The memory figure is
 * compared with the total read straight from /proc/meminfo. A built dialog is then searched for
 * its title, banner, fact labels and single button, and that button must close it as rejected.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "ui/main/about_box.h"
#include "ui/main/app_info.h"

namespace {

// Gathers the text of every QLabel below the widget at any depth, so the checks can test for a
// line without depending on the layout.
QStringList LabelTexts(const QWidget& box) {
    QStringList texts;
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// The kernel's own figure, read independently of the about box.
qint64 MemTotalFromProc() {
    // Gives -1 when the file cannot be opened. If no MemTotal line matches, the empty capture
    // converts to 0.
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // The multiline option lets ^ match at the start of each line rather than only at the start of
    // the file.
    const QRegularExpression line(QStringLiteral("^MemTotal:\\s+(\\d+) kB"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(meminfo.readAll())).captured(1).toLongLong();
}

}  // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

  private slots:
    // Only the text before the first comma counts, and it is trimmed, so "  Luis  ,x" gives
    // "Luis". The missing column passes nullptr instead of an empty string, so null input and
    // blank input must both give "Unknown user".
    void fullNameIsTheFirstGecosField_data() {
        QTest::addColumn<QByteArray>("gecos");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name only") << QByteArray("Ana Torres") << false << "Ana Torres";
        QTest::newRow("with room and phones")
            << QByteArray("Ana Torres,2B,555 1234,") << false << "Ana Torres";
        QTest::newRow("accented, UTF-8")
            << QByteArray("Begoña Núñez,,,") << false << QStringLiteral("Begoña Núñez");
        QTest::newRow("blanks around") << QByteArray("  Luis  ,x") << false << "Luis";
        QTest::newRow("empty") << QByteArray("") << false << "Unknown user";
        QTest::newRow("commas only") << QByteArray(",,,") << false << "Unknown user";
        QTest::newRow("name field blank") << QByteArray(" ,Sala 4") << false << "Unknown user";
        QTest::newRow("no account data") << QByteArray() << true << "Unknown user";
    }
    void fullNameIsTheFirstGecosField() {
        QFETCH(QByteArray, gecos);
        QFETCH(bool, missing);
        QFETCH(QString, expected);
        QCOMPARE(FullNameFromGecos(missing ? nullptr : gecos.constData()), expected);
    }

    // The sign stays outside the grouping: -1234567 gives "-1.234.567" and -123 gets no dot. Zero
    // and three digits also stay ungrouped.
    void thousandsAreGroupedWithDots_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("three digits") << qint64(999) << "999";
        QTest::newRow("four digits") << qint64(1000) << "1.000";
        QTest::newRow("seven digits") << qint64(1234567) << "1.234.567";
        QTest::newRow("eight digits") << qint64(16318212) << "16.318.212";
        QTest::newRow("nine digits") << qint64(123456789) << "123.456.789";
        QTest::newRow("negative") << qint64(-1234567) << "-1.234.567";
        QTest::newRow("negative, three digits") << qint64(-123) << "-123";
    }
    void thousandsAreGroupedWithDots() {
        QFETCH(qint64, number);
        QFETCH(QString, expected);
        QCOMPARE(GroupedThousands(number), expected);
    }

    void memoryIsTheKernelsTotalInKilobytes() {
        // Equality means the box reports the kernel's kB figure unchanged, with no unit conversion
        // or rounding.
        QCOMPARE(TotalPhysicalMemoryKB(), MemTotalFromProc());
    }

    void boxShowsBannerFactsAndOneCloseButton() {
        const std::unique_ptr<QDialog> box = CreateAboutBox(nullptr);
        QCOMPARE(box->windowTitle(), QStringLiteral("Acerca de..."));

        bool bannerShown = false;
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            // deviceIndependentSize divides out the device pixel ratio, so a high-DPI banner still
            // matches 411x74 logical pixels.
            bannerShown |= label->pixmap().deviceIndependentSize().toSize() == QSize(411, 74);
        }
        QVERIFY(bannerShown);

        const QStringList texts = LabelTexts(*box);
        QVERIFY(texts.contains(ApplicationTitle()));
        // The version must be three dot-separated numbers before it is used to build the expected
        // label.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(ApplicationVersion())
                    .hasMatch());
        QVERIFY(texts.contains(QStringLiteral("Versión ") + ApplicationVersion()));
        QVERIFY(texts.contains(UserFullName()));
        QVERIFY(texts.contains(QStringLiteral("Memoria física total: %1 KB")
                                   .arg(GroupedThousands(TotalPhysicalMemoryKB()))));

        const QList<QAbstractButton*> buttons = box->findChild<QDialogButtonBox*>()->buttons();
        // Exactly one button is allowed.
        QCOMPARE(buttons.size(), 1);
        // Not the style's black mark, which a dark palette hides.
        QVERIFY(!buttons.front()->icon().pixmap(16).toImage().allGray());
        box->show();
        // The click is made only after the window is exposed. A Rejected result means the lone
        // button dismisses the box instead of accepting it.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        buttons.front()->click();
        QVERIFY(!box->isVisible());
        QCOMPARE(box->result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
