#pragma once

#include <QByteArray>

// A record of a battery-test file: a test's summary or one of its control points. 13 big-endian
// registers; a summary read returns the battery's rated capacity as a 14th register after it.
struct Test_Info_Record
{
    static constexpr int size = 26;
    static constexpr int size_with_rated_capacity = 28;
    static constexpr qint16 no_temperature = 0x7FFF;

    // how the summary search sees a record, by its bytes 1 and 13
    enum class Kind {
        Empty,       // byte 1 not 0, or the 13 registers all zero: no test at this position
        Zero_Point,  // byte 13 is 1: a point record of the test (a short test's zero point)
        Summary      // the test's result
    };

    qint16 record_state = 0;     // 0: the record holds data
    qint16 spare = 0;
    qint32 end_time = 0;         // summary: end of the test; point: time of the point
    qint32 duration = 0;         // summary: duration; point: seconds from the test's start
    qint16 result_code = 0;
    quint16 group_mask = 0;      // point: bit g set when group g + 1 has block data
    quint32 capacity = 0;        // 0.001 Ah
    quint16 end_voltage = 0;     // 0.01 V
    qint16 end_temperature = 0;  // 0.1 degC; 0x7FFF none
    quint16 mean_current = 0;    // 0.01 A
    quint16 rated_capacity = 0;  // Ah; summaries only

    bool in_use() const { return record_state == 0; }

    // the ten fields from the start of bytes, the rated capacity after them when asked for;
    // fields past the end of bytes read 0
    static Test_Info_Record decode(const QByteArray &bytes, bool with_rated_capacity);
    static Kind classify(const QByteArray &bytes);
    // the registers as the controller sends them (with the rated capacity when asked for)
    QByteArray encode(bool with_rated_capacity) const;
};
