/*
 * Table-driven check of MoneyMinToBig: each row pairs a double with the exact capital-numeral text
 * it must return, covering rounding to the fen, runs of zeros inside the number, negative amounts,
 * and the limits past which the result is empty.
 */
#include "reports/MoneyWords.h"

#include <QTest>

#include <cmath>

class TestMoneyWords : public QObject
{
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << "零元整";
        QTest::newRow("fen only") << 0.05 << "伍分";
        QTest::newRow("jiao only") << 0.5 << "伍角";
        QTest::newRow("ten") << 10.0 << "壹拾元整";
        QTest::newRow("zero jiao") << 10.05 << "壹拾元零伍分";
        QTest::newRow("million and one") << 1000001.10 << "壹佰万零壹元壹角";
        // 0.1 + 0.2 is 0.30000000000000004 in binary; the expected text shows that this noise is
        // rounded away to exactly three jiao.
        QTest::newRow("float noise") << 0.1 + 0.2 << "叁角";
        QTest::newRow("rounded to fen") << 12.345 << "壹拾贰元叁角伍分";
        QTest::newRow("zeros inside") << 100200.0 << "壹拾万零贰佰元整";
        QTest::newRow("all places") << 12345678.9 << "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角";
        QTest::newRow("hundred million") << 100000000.0 << "壹亿元整";
        QTest::newRow("yi and wan") << 100010000.0 << "壹亿零壹万元整";
        QTest::newRow("negative") << -25.5 << "负贰拾伍元伍角";
        QTest::newRow("negative, whole") << -3.50 << "负叁元伍角";
        // -0.004 rounds to zero fen, and the expected result then carries no negative sign.
        QTest::newRow("negative below a fen") << -0.004 << "零元整";
        QTest::newRow("half a fen as typed") << 1.005 << "壹元零壹分";
        QTest::newRow("half a fen, negative") << -0.125 << "负壹角叁分";
        QTest::newRow("wan yi") << 1000000000000.0 << "壹万亿元整";
        QTest::newRow("largest") << 999999999999999.0 << "玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元整";
        // 999999999999999 is the largest amount with words; 1e15 and beyond, like NaN, must give
        // an empty string.
        QTest::newRow("beyond range") << 1e15 << "";
        QTest::newRow("far beyond range") << -1e300 << "";
        QTest::newRow("not a number") << std::nan("") << "";
    }
    void words()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(MoneyMinToBig(amount), words);
    }
};

QTEST_MAIN(TestMoneyWords)
#include "tst_moneywords.moc"
