#pragma once

#include <QtGlobal>

// What a fill put into one editor and the field value it came from. While the editor still shows
// that, the field goes back (to the record and against the image) as it was read, also where the
// editor could not show it: a value its range pulled in, a code its table lacks, a flag value
// other than 0 and 1. Before the first fill every editor counts as edited.
template <class Shown> class As_Read
{
public:
    void remember(const Shown &shown, qint64 stored)
    {
        shown_value = shown;
        stored_value = stored;
        filled = true;
    }
    void forget() { filled = false; }
    bool unchanged(const Shown &now) const { return filled && now == shown_value; }
    // the field value as read while the editor is unchanged, else the edited one
    qint64 value(const Shown &now, qint64 edited) const
    {
        return unchanged(now) ? stored_value : edited;
    }
    qint64 stored() const { return stored_value; }
    bool was_filled() const { return filled; }

private:
    Shown shown_value{};
    qint64 stored_value = 0;
    bool filled = false;
};
