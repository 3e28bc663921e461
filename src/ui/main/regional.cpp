/*
 * Builds the date and clock panel texts in a Spanish locale, the system's own when its language is
 * Spanish and Spain's otherwise.
 */
#include "ui/main/regional.h"

#include <QRegularExpression>

QLocale ProgramLocale(const QLocale& system) {
    return system.language() == QLocale::Spanish ? system
                                                 : QLocale(QLocale::Spanish, QLocale::Spain);
}

QString TodayText(QDate day, const QLocale& system) {
    return QStringLiteral("Hoy es ") + ProgramLocale(system).toString(day, QLocale::LongFormat);
}

QString ClockText(QTime time, const QLocale& system) {
    const QLocale locale = ProgramLocale(system);
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Drops each run of t, the time zone field, together with the blanks before it and any
    // brackets around it.
    format.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
    return locale.toString(time, format.trimmed());
}
