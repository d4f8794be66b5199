#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// The Russian labels of the settings an SNMP apply writes, by MIB object, for the box that tells
// a setting was not written. A label is found from the object's name alone ("stFloatVoltage.0",
// with or without "ZELMOR-KRD7::"), by the whole name: first the settings table, then the alarm
// masks, whose eight columns ("a1", "a2", "r1" to "r6" before the event's name) give the text of
// the event's row. Pure: runs on any thread.
class Snmp_Setting_Labels
{
public:
    // object name without its instance -> label, 108 entries in the settings' order
    static const QVector<QPair<QString, QString>> &table();

    // the label of an object; empty when it has none
    static QString label(const QString &object);
    // "Данные не записаны\nЗначение: " + label + " - не записано\nПроверьте уровень доступа"
    static QString refused_text(const QString &object);
};
