#include "NumberBox.h"

#include "Format.h"

#include <QLocale>

namespace {
// The decimals a number format shows at most ("￥,0.00##" -> 4).
int decimalsOf(const QString &format)
{
    const QString first = format.section(QLatin1Char(';'), 0, 0);
    const int dot = first.indexOf(QLatin1Char('.'));
    int n = 0;
    for (int i = dot + 1; dot >= 0 && i < first.size(); ++i) {
        if (first.at(i) != QLatin1Char('0') && first.at(i) != QLatin1Char('#'))
            break;
        ++n;
    }
    return n;
}

// A plain number as typed so far: "12." is 12 on its way to 12.5.
double parse(QString text, bool *ok)
{
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return QLocale::c().toDouble(text, ok);
}
} // namespace

NumberBox::NumberBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    // one decimal point and one way of reading, whatever the desktop's language
    setLocale(QLocale::c());
}

void NumberBox::setDisplayFormat(const QString &format)
{
    m_format = format;
    if (decimalsOf(format) > decimals())
        setDecimals(decimalsOf(format));
    // the value shown anew in the format
    setValue(value());
}

QString NumberBox::textFromValue(double value) const
{
    if (!m_format.isEmpty())
        return Format::formatNumber(value, m_format);
    QString text = QLocale::c().toString(value, 'f', decimals());
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString NumberBox::bare(const QString &text) const
{
    QString t;
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char(',') || c == QChar(0xFF0C) || c == QChar(0xFFE5) || c == QChar(0x00A5))
            continue;
        // the format's own text ("元", "$") is no part of the number
        const bool numeric = c.isDigit() || QStringLiteral(".-+eE").contains(c);
        if (!numeric && m_format.contains(c))
            continue;
        t += c;
    }
    return t;
}

double NumberBox::valueFromText(const QString &text) const
{
    // the text as shown stands for the value as held, decimals it does not show included
    if (text == textFromValue(value()))
        return value();
    return parse(bare(text), nullptr);
}

QValidator::State NumberBox::validate(QString &input, int &) const
{
    const QString t = bare(input);
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".") || t == QLatin1String("-."))
        return QValidator::Intermediate;
    bool ok = false;
    const double v = parse(t, &ok);
    if (!ok)
        return QValidator::Invalid;
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0 && t.size() - dot - 1 > decimals())
        return QValidator::Invalid;
    return v < minimum() || v > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
}

void NumberBox::fixup(QString &input) const
{
    bool ok = false;
    const double v = parse(bare(input), &ok);
    input = textFromValue(ok ? qBound(minimum(), v, maximum()) : value());
}
