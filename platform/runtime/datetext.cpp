// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/datetext.h"

namespace platform {

namespace {

struct FormatSettings {
    QChar separator = QLatin1Char('/');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    std::function<QDate()> clock;
};

FormatSettings& Settings()
{
    static FormatSettings settings;
    return settings;
}

QString Padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

void SetDateSeparator(QChar separator)
{
    Settings().separator = separator;
}

void SetShortDateFormat(const QString& format)
{
    Settings().shortDateFormat = format;
}

QString DateToStr(const QDate& date)
{
    const QString& format = Settings().shortDateFormat;
    QString text;
    for (qsizetype i = 0; i < format.size();) {
        const QChar letter = format.at(i).toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == letter)
            ++run;
        if (letter == QLatin1Char('d'))
            text += Padded(date.day(), run >= 2 ? 2 : 1);
        else if (letter == QLatin1Char('m'))
            text += Padded(date.month(), run >= 2 ? 2 : 1);
        else if (letter == QLatin1Char('y'))
            text += run >= 4 ? Padded(date.year(), 4) : Padded(date.year() % 100, 2);
        else if (letter == QLatin1Char('/'))
            text += QString(run, Settings().separator);
        else
            text += format.mid(i, run);
        i += run;
    }
    return text;
}

QDate Date()
{
    return Settings().clock ? Settings().clock() : QDate::currentDate();
}

void SetClock(std::function<QDate()> clock)
{
    Settings().clock = std::move(clock);
}

} // namespace platform
