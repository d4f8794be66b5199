/*
 * Keeps the committed settings image next to a staging copy, and maps the write and read register
 * views onto it. Reads always go to committed. A session copies committed into staging and stages
 * words into that copy, and only an accepted close makes the copy the new committed image.
 */
#include "sim/Settings_Store.h"

namespace {
constexpr int record_bytes = 2 * Settings_Store::write_words;   // 1762

quint16 word_at(const QByteArray &b, int w)
{
    return quint16((quint8(b[2 * w]) << 8) | quint8(b[2 * w + 1]));
}
} // namespace

Settings_Store::Settings_Store()
    : committed(record_bytes, '\0'), staging(record_bytes, '\0')
{
}

quint16 Settings_Store::write_word(int w) const
{
    return w >= 0 && w < write_words ? word_at(committed, w) : 0;
}

int Settings_Store::read_word_of(int w)
{
    // Write word 821 is read word 824 and write word 822 is read word 828, skipping the three
    // read-only registers at 825 to 827.
    return w < second_part_word ? w + 3 : w + 6;
}

int Settings_Store::read_only_index(int r)
{
    if (r >= 0 && r < 3)
        return r;
    // Read words 825 to 827 map to read-only indexes 3 to 5.
    if (r >= second_part_word + 3 && r < second_part_word + 6)
        return r - second_part_word;
    return -1;
}

quint16 Settings_Store::read_word(int r) const
{
    if (r < 0 || r >= read_words)
        return 0;
    const int ro = read_only_index(r);
    if (ro >= 0)
        return read_only_values[ro];
    return write_word(r < second_part_word + 3 ? r - 3 : r - 6);
}

void Settings_Store::set_read_only(int index, quint16 value)
{
    if (index >= 0 && index < read_only_count)
        read_only_values[index] = value;
}

quint16 Settings_Store::read_only(int index) const
{
    return index >= 0 && index < read_only_count ? read_only_values[index] : 0;
}

QByteArray Settings_Store::monitoring_password() const
{
    // The image starts at record offset 4, so record offset 1338 is byte 1334 of committed.
    return committed.mid(password_offset - 4, 6);
}

void Settings_Store::set_monitoring_password(const QByteArray &six)
{
    for (int i = 0; i < 6; ++i)
        committed[password_offset - 4 + i] = i < six.size() ? six[i] : '\0';
}

QVector<quint16> Settings_Store::open_session()
{
    ++session_number;
    key[0] = quint16(0x4B00 | (session_number & 0xFF));
    key[1] = quint16((session_number * 0x9E37u) ^ 0x5A3Cu);
    // Staging restarts from the committed image, so words that are not staged keep their current
    // values.
    staging = committed;
    is_open = true;
    return {key[0], key[1]};
}

bool Settings_Store::stage(int w, const QVector<quint16> &words)
{
    if (w < 0 || w + words.size() > write_words)
        return false;
    for (int i = 0; i < words.size(); ++i) {
        staging[2 * (w + i)] = char(words[i] >> 8);
        staging[2 * (w + i) + 1] = char(words[i] & 0xFF);
    }
    return true;
}

bool Settings_Store::close_session(quint16 key_0, quint16 key_1, const QByteArray &password,
                                   quint16 trailer)
{
    const bool accepted = is_open && key_0 == key[0] && key_1 == key[1] && trailer == 1
        && password == monitoring_password();
    is_open = false;
    if (accepted) {
        committed = staging;
        ++commit_count;
    }
    // Staging is reset on both outcomes, so a refused close drops whatever was staged.
    staging = committed;
    return accepted;
}
