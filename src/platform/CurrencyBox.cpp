#include "CurrencyBox.h"

#include "Format.h"

#include <QLocale>

namespace {
// The bare number of a typed text: no sign of money, no group commas.
QString bare(const QString &text)
{
    QString t = text;
    t.remove(QChar(0xFFE5)).remove(QChar(0x00A5)).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    return t.trimmed();
}
} // namespace

CurrencyBox::CurrencyBox(QWidget *parent) : NumberBox(parent)
{
    setDecimals(4);
    setRange(-999999999.0, 999999999.0);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLocale(QLocale::c());
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QString CurrencyBox::textFromValue(double value) const { return Format::formatNumber(value, m_format); }

double CurrencyBox::valueFromText(const QString &text) const { return QLocale::c().toDouble(bare(text)); }

QValidator::State CurrencyBox::validate(QString &input, int &) const
{
    const QString t = bare(input);
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".") || t == QLatin1String("-."))
        return QValidator::Intermediate;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return QValidator::Invalid;
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0 && t.size() - dot - 1 > decimals())
        return QValidator::Invalid;
    return v < minimum() || v > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
}

void CurrencyBox::fixup(QString &input) const
{
    bool ok = false;
    const double v = QLocale::c().toDouble(bare(input), &ok);
    input = textFromValue(ok ? qBound(minimum(), v, maximum()) : value());
}
