/*
 * Holds each device file in memory as one flat register array, with record r at words r*words to
 * r*words+words-1. The constructor creates the event file and the twelve test files, all filled
 * with 0xFFFF. read, write and erase check the file and record bounds, then index into that array.
 */
#include "sim/File_Store.h"

File_Store::File_Store()
{
    auto make = [](int records, int words) {
        File f;
        f.records = records;
        f.words = words;
        f.data = QVector<quint16>(records * words, 0xFFFF);
        return f;
    };
    files.insert(event_file, make(event_records, event_record_words));
    for (int slot = 0; slot < 6; ++slot) {
        files.insert(standard_test_file(slot), make(test_records, test_record_words));
        files.insert(short_test_file(slot), make(test_records, test_record_words));
    }
}

bool File_Store::has_file(int file) const
{
    return files.contains(file);
}

int File_Store::record_count(int file) const
{
    // An unknown file yields a default File, so 0 records and 0 words.
    return files.value(file).records;
}

int File_Store::record_words(int file) const
{
    return files.value(file).words;
}

bool File_Store::read(int file, int record, int length, QVector<quint16> *out) const
{
    auto it = files.constFind(file);
    if (it == files.constEnd() || record < 0 || record >= it->records || length < 0
        || length > it->words)
        return false;
    *out = it->data.mid(record * it->words, length);
    return true;
}

bool File_Store::write(int file, int record, const QVector<quint16> &words)
{
    auto it = files.find(file);
    if (it == files.end() || record < 0 || record >= it->records || words.size() > it->words)
        return false;
    // Registers past the given words keep their old values; an empty vector is accepted and
    // changes nothing.
    for (int i = 0; i < words.size(); ++i)
        it->data[record * it->words + i] = words[i];
    return true;
}

void File_Store::erase(int file, int record)
{
    auto it = files.find(file);
    if (it == files.end() || record < 0 || record >= it->records)
        return;
    // Erasing restores every register of the record to 0xFFFF, the value of a never-written
    // record.
    for (int i = 0; i < it->words; ++i)
        it->data[record * it->words + i] = 0xFFFF;
}
