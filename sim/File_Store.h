#pragma once

#include <QMap>
#include <QVector>

// The controller's device files, read with Read File Record (function 20, reference type 6).
// A record number names a whole record; a read returns the first `length` registers of it.
// Records never written read as erased memory (every register 0xFFFF).
//
//  file 2            event log ring: 12288 records of 6 registers
//  files 16 to 21    standard battery tests, files 32 to 37 short tests: 352 records each
//                    (22 groups of 16); a record holds up to 63 registers
class File_Store
{
public:
    static constexpr int event_file = 2;
    static constexpr int event_records = 12288;
    static constexpr int event_record_words = 6;
    static constexpr int test_records = 352;
    static constexpr int test_record_words = 63;

    File_Store();

    static int standard_test_file(int slot) { return 16 + slot; }
    static int short_test_file(int slot) { return 32 + slot; }

    bool has_file(int file) const;
    int record_count(int file) const;
    int record_words(int file) const;

    // false when the file, the record or the length lies outside the store
    bool read(int file, int record, int length, QVector<quint16> *out) const;
    // writes words from the start of the record (at most record_words); false when outside
    bool write(int file, int record, const QVector<quint16> &words);
    void erase(int file, int record);

private:
    struct File
    {
        int records = 0;
        int words = 0;
        QVector<quint16> data;
    };
    QMap<int, File> files;
};
