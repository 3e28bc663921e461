#include <QTest>

#include "ui/main/regional.h"

class TestRegional : public QObject {
    Q_OBJECT

  private slots:
    // A Spanish system keeps its own formats (Mexico's clock has two hour
    // digits, the United States' a twelve-hour one); any other language gets
    // Spain's, never its own words.
    void datesAndTimesSpeakSpanish_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("clock");
        const QString sunday = QStringLiteral("Hoy es domingo, 13 de diciembre de 2026");
        QTest::newRow("Spain") << "es_ES" << sunday << "7:05:09";
        QTest::newRow("Mexico") << "es_MX" << sunday << "07:05:09";
        QTest::newRow("Spanish in the United States")
            << "es_US" << sunday << QStringLiteral("7:05:09 A.\u00A0M.");
        QTest::newRow("English") << "en_US" << sunday << "7:05:09";
        QTest::newRow("Catalan") << "ca_ES" << sunday << "7:05:09";
        QTest::newRow("German") << "de_DE" << sunday << "7:05:09";
        QTest::newRow("no language (C)") << "C" << sunday << "7:05:09";
    }
    void datesAndTimesSpeakSpanish() {
        QFETCH(QString, system);
        QFETCH(QString, today);
        QFETCH(QString, clock);
        const QLocale locale(system);

        QCOMPARE(TodayText(QDate(2026, 12, 13), locale), today);
        QCOMPARE(ClockText(QTime(7, 5, 9), locale), clock);
    }
};

QTEST_GUILESS_MAIN(TestRegional)
#include "test_regional.moc"
