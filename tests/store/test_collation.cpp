/*
 * Tests for title ordering: CompareTitleNames compares two byte strings, and TitleSortKey turns
 * one name into a key whose plain byte comparison must agree with that function. Table rows give
 * names in the order the main list shows them and check the result for every ordered pair. A sort
 * over all single bytes and over each byte placed inside a name checks that the order is strict
 * and transitive. A cross-check over TrickyNames compares key order with name order for every pair
 * and bounds each key's size with MaxTitleSortKeySize.
 */
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "store/collation.h"

namespace {

// Reduces any comparison result to -1, 0 or 1, so that 7 gives 1 and -3 gives -1, because neither
// function promises unit results.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Names where the levels of the order meet: every single byte and every byte
// inside a name, then accents against letter case, blanks, ignored bytes,
// letters that sort as two, superscript digits and prefixes.
std::vector<std::string> TrickyNames() {
    std::vector<std::string> names;
    // Each byte alone and between "a" and "b" gives 512 names, so every byte is compared both at
    // the start of a name and inside one.
    for (int c = 0; c < 256; ++c) {
        names.emplace_back(1, static_cast<char>(c));
        names.push_back("a" + std::string(1, static_cast<char>(c)) + "b");
    }
    // Adjacent literals such as "\xE1" "a" are split on purpose: written as one literal, the hex
    // escape would swallow the following hex letter.
    for (const char* name : {"",
                             "cancion",
                             "Cancion",
                             "canci\xF3n",
                             "Canci\xF3n",
                             "canci\xD3n",
                             "CANCI\xD3N",
                             "\xE1"
                             "a",
                             "a\xE1",
                             "\xC1"
                             "a",
                             "\xE1"
                             "A",
                             "A\xE1",
                             "aA",
                             "Aa",
                             "aa",
                             "AA",
                             "e\xE9",
                             "\xE9"
                             "e",
                             "ee",
                             "\xE9\xE9",
                             "\xC9\xE9",
                             "\xE9\xC9",
                             "ss",
                             "SS",
                             "s\xDF",
                             "\xDF"
                             "s",
                             "\xDF"
                             "a",
                             "ssa",
                             "ssb",
                             "\xDF\xDF",
                             "ae",
                             "AE",
                             "Ae",
                             "\xE6",
                             "\xC6",
                             "\xE6"
                             "a",
                             "aea",
                             "\xE6\xE1",
                             "ae\xE1",
                             "oe",
                             "\x9C",
                             "\x8C",
                             "OE",
                             "th",
                             "\xFE",
                             "\xDE",
                             "a b",
                             "a\xA0"
                             "b",
                             "a ",
                             "a\xA0",
                             "a  ",
                             " a",
                             "\xA0"
                             "a",
                             "ab",
                             "a\x01"
                             "b",
                             "\x01"
                             "ab",
                             "ab\x01",
                             "a\xAD"
                             "b",
                             "a\x7F\x81"
                             "b",
                             "1",
                             "\xB9",
                             "12",
                             "1\xB2",
                             "\xB9"
                             "2",
                             "a1",
                             "a\xB9",
                             "\xF1",
                             "\xD1",
                             "n\xF1",
                             "\xF1n",
                             "N\xD1",
                             "y\xFF",
                             "\xFF"
                             "y",
                             "Y\x9F",
                             "\x9F"
                             "y",
                             "A",
                             "Ab",
                             "Abb",
                             "Abba",
                             "abba",
                             "ABBA",
                             "Abba ",
                             "Abba\x01"}) {
        // The 512 generated names come first and then this fixed list; duplicates like "A" occur
        // more than once, which also tests that equal names give equal keys.
        names.emplace_back(name);
    }
    return names;
}

}  // namespace

class TestCollation : public QObject {
    Q_OBJECT

  private slots:
    // Each row: names in the order the main list shows them.
    void order_data() {
        // Rows hold raw Windows-1252 bytes in QByteArray, so no text conversion takes place before
        // the comparison.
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
        // Digits compare one by one and not as numbers: "1" sorts before "7", so 10 comes before
        // 7, and digits sort before letters such as "V".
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
        // The ligature rows sit between their two-letter spellings at each level: lower case
        // before upper case, and within each the spelled-out form first.
        QTest::newRow("letters that sort as two weigh as two at every level")
            << QList<QByteArray>{"ae\xE1", "\xE6\xE1", "AE\xE1", "\xC6\xE1",
                                 "a\xE9"
                                 "a"};
        // The empty name sorts first, and each name sorts before any longer name it begins.
        QTest::newRow("prefix first") << QList<QByteArray>{"", "A", "Ab", "Abba"};
    }

    void order() {
        QFETCH(QList<QByteArray>, sorted);
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            for (qsizetype j = 0; j < sorted.size(); ++j) {
                const std::string_view a(sorted[i].constData(), sorted[i].size());
                const std::string_view b(sorted[j].constData(), sorted[j].size());
                // Positions in the row give the expected sign: i < j means a before b, and i == j
                // must compare equal, which also tests reflexivity.
                const int expected = i < j ? -1 : (i > j ? 1 : 0);
                const int actual = CompareTitleNames(a, b);
                // The failure message prints both names as hex, because many of them hold bytes
                // that do not print.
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
        // The sort itself relies on a strict weak order; the loop below checks what it produced
        // rather than trusting it.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return CompareTitleNames(a, b) < 0;
        });
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            // A strictly negative result between neighbours shows that no two of the 512 distinct
            // names tie, and the reverse call checks antisymmetry.
            QVERIFY(CompareTitleNames(names[i], names[i + 1]) < 0);
            QVERIFY(CompareTitleNames(names[i + 1], names[i]) > 0);
            // A window of the next 18 names beyond the neighbour checks transitivity locally
            // without comparing all 512 by 512 pairs.
            for (std::size_t j = i + 2; j < names.size() && j < i + 20; ++j) {
                QVERIFY(CompareTitleNames(names[i], names[j]) < 0);
            }
        }
    }

    // The main list sorts by keys and everything else compares names: both
    // must give one order, down to the last tie-break.
    void sortKeyOrdersAsComparison() {
        const std::vector<std::string> names = TrickyNames();
        std::vector<std::string> keys;
        for (const auto& name : names) {
            keys.push_back(TitleSortKey(name));
            // MaxTitleSortKeySize bounds the key from the name's length alone, so callers can size
            // a buffer before building the key.
            QVERIFY(keys.back().size() <= MaxTitleSortKeySize(name.size()));
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (std::size_t j = 0; j < names.size(); ++j) {
                const int byNames = Sign(CompareTitleNames(names[i], names[j]));
                // std::string::compare orders bytes as unsigned values, as a byte-wise key column
                // would.
                const int byKeys = Sign(keys[i].compare(keys[j]));
                // Every ordered pair is checked, not only neighbours, so a disagreement at any
                // tie-break level fails with both names and both signs.
                if (byNames != byKeys) {
                    QFAIL(qPrintable(QByteArray::fromStdString(names[i]).toHex() + " vs " +
                                     QByteArray::fromStdString(names[j]).toHex() + ": names " +
                                     QByteArray::number(byNames) + ", keys " +
                                     QByteArray::number(byKeys)));
                }
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestCollation)
#include "test_collation.moc"
