#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// The program speaks Spanish: dates and times follow the system's regional
// formats when the system's language is Spanish (es_ES, es_MX...), and
// Spain's otherwise, so that no line mixes two languages.
QLocale ProgramLocale(const QLocale& system = QLocale::system());

// The date panel: "Hoy es " and `day` in the long date format.
QString TodayText(QDate day, const QLocale& system = QLocale::system());

// The clock panel: `time` in the long time format without the time zone,
// which the narrow panel has no room for and which tells the person nothing
// new.
QString ClockText(QTime time, const QLocale& system = QLocale::system());
