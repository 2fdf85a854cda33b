#include "MoneyWords.h"

#include <QList>

#include <algorithm>
#include <cmath>

QString MoneyMinToBig(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e15) // 万亿 is the largest unit written here
        return {};
    const bool negative = amount < 0;
    // to the fen as the amount was typed: 12.345 is 12.35 although its binary
    // value lies a hair below; halves away from zero
    const QString typed =
        QString::number(std::fabs(amount), 'f', 15 - int(std::floor(std::log10(std::max(std::fabs(amount), 1.0)))) - 1);
    const int point = int(typed.indexOf(QLatin1Char('.')));
    qint64 fen = (point < 0 ? typed : typed.left(point)).toLongLong() * 100;
    if (point >= 0) {
        const QString decimals = typed.mid(point + 1) + QStringLiteral("000");
        fen += decimals.left(2).toInt();
        if (decimals.at(2) >= QLatin1Char('5'))
            ++fen;
    }
    if (fen >= qint64(1e17))
        return {};
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString places[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
    static const QString groups[] = {QString(), QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("万")};
    qint64 yuan = qint64(fen) / 100;
    const int jiao = int(qint64(fen) / 10 % 10), cents = int(qint64(fen) % 10);

    QString out;
    if (yuan > 0) {
        // groups of four digits, from the top; zeros inside become one 零
        QList<int> parts;
        for (qint64 y = yuan; y > 0; y /= 10000)
            parts.prepend(int(y % 10000));
        bool zero = false;
        for (int g = 0; g < parts.size(); ++g) {
            const int value = parts.at(g);
            const int level = int(parts.size()) - 1 - g;
            if (value == 0) {
                zero = true;
                // 万亿 keeps its 亿 when the 万 groups above are empty
                if (level == 2 && !out.isEmpty() && !out.endsWith(groups[2]))
                    out += groups[2];
                continue;
            }
            for (int p = 3; p >= 0; --p) {
                const int d = value / int(std::pow(10, p)) % 10;
                if (d == 0) {
                    if (!out.isEmpty())
                        zero = true;
                    continue;
                }
                if (zero)
                    out += digits.at(0);
                zero = false;
                out += digits.at(d) + places[p];
            }
            out += groups[level];
            if (value % 10 == 0)
                zero = true;
        }
        out += QStringLiteral("元");
    }
    if (jiao == 0 && cents == 0) {
        out += out.isEmpty() ? QStringLiteral("零元整") : QStringLiteral("整");
    } else {
        if (jiao > 0)
            out += digits.at(jiao) + QStringLiteral("角");
        else if (yuan > 0)
            out += digits.at(0);
        // nothing after 角 or 分: 整 is written only after 元
        if (cents > 0)
            out += digits.at(cents) + QStringLiteral("分");
    }
    return negative && fen > 0 ? QStringLiteral("负") + out : out;
}
