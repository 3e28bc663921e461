#include <QTest>

#include <algorithm>

#include "store/collation.h"

class CollationTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row: names in the order the main list shows them.
    void order_data() {
        QTest::addColumn<QList<QByteArray>>("sorted");
        QTest::newRow("accents beside their letter, enye after n") << QList<QByteArray>{"aguila",
                                                                                        "\xC1guila",
                                                                                        "alfa",
                                                                                        "Beta",
                                                                                        "nube",
                                                                                        "\xD1"
                                                                                        "andu",
                                                                                        "Zeta"};
        QTest::newRow("lower case before upper case")
            << QList<QByteArray>{"zelda", "Zelda", "ZELDA", "zeldas"};
        QTest::newRow("accent decides before letter case")
            << QList<QByteArray>{"cancion", "Cancion", "canci\xF3n", "CANCI\xD3N"};
        QTest::newRow("blank, punctuation, digits, letters")
            << QList<QByteArray>{" Z", "!Z", "(Z", "0", "1", "9 Z", "A"};
        QTest::newRow("digits by value of each digit")
            << QList<QByteArray>{"Final Fantasy 10", "Final Fantasy 7", "Final Fantasy VII"};
        QTest::newRow("n, enye, o") << QList<QByteArray>{"nz",
                                                         "\xF1"
                                                         "a",
                                                         "\xD1"
                                                         "z",
                                                         "oa"};
        QTest::newRow("letters above Latin-1 beside their letter") << QList<QByteArray>{"sa",
                                                                                        "\x8A"
                                                                                        "b",
                                                                                        "sc",
                                                                                        "za",
                                                                                        "\x9E"
                                                                                        "b",
                                                                                        "zc"};
        QTest::newRow("sharp s as ss") << QList<QByteArray>{"sr", "s\xDF", "st"};
        QTest::newRow("prefix first") << QList<QByteArray>{"", "A", "Ab", "Abba"};
    }

    void order() {
        QFETCH(QList<QByteArray>, sorted);
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            for (qsizetype j = 0; j < sorted.size(); ++j) {
                const std::string_view a(sorted[i].constData(), sorted[i].size());
                const std::string_view b(sorted[j].constData(), sorted[j].size());
                const int expected = i < j ? -1 : (i > j ? 1 : 0);
                const int actual = CompareTitleNames(a, b);
                QVERIFY2((actual > 0) - (actual < 0) == expected,
                         qPrintable(sorted[i].toHex() + " vs " + sorted[j].toHex()));
            }
        }
    }

    // A sort needs a strict weak order: every pair of bytes is ordered one
    // way, the same both ways round, and only equal names compare equal.
    void totalOrderOverAllBytes() {
        std::vector<std::string> names;
        for (int c = 0; c < 256; ++c) {
            names.emplace_back(1, static_cast<char>(c));
            names.push_back("a" + std::string(1, static_cast<char>(c)) + "b");
        }
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return CompareTitleNames(a, b) < 0;
        });
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            QVERIFY(CompareTitleNames(names[i], names[i + 1]) < 0);
            QVERIFY(CompareTitleNames(names[i + 1], names[i]) > 0);
            for (std::size_t j = i + 2; j < names.size() && j < i + 20; ++j) {
                QVERIFY(CompareTitleNames(names[i], names[j]) < 0);
            }
        }
    }
};

QTEST_APPLESS_MAIN(CollationTest)
#include "test_collation.moc"
