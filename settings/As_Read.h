#pragma once

#include <QtGlobal>

// What a fill put into one editor and the field value it came from. While the editor still shows
// that, the field goes back (to the record and against the image) as it was read, also where the
// editor could not show it: a value its range pulled in, a code its table lacks, a flag value
// other than 0 and 1. Before the first fill every editor counts as edited.
//
// A stored word that packs several settings goes back as read only while every one of its
// editors is unchanged: once any part is edited, each part is taken from what its editor shows
// (part_value with word_edited set), so that what the form shows is what is written.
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
    bool edited(const Shown &now) const { return !unchanged(now); }
    // the field value as read while the editor is unchanged, else the edited one
    qint64 value(const Shown &now, qint64 edited) const
    {
        return unchanged(now) ? stored_value : edited;
    }
    // one part of a packed word: as read only while no part of the word is edited
    qint64 part_value(bool word_edited, const Shown &now, qint64 edited) const
    {
        return word_edited ? edited : value(now, edited);
    }
    qint64 stored() const { return stored_value; }
    bool was_filled() const { return filled; }

private:
    Shown shown_value{};
    qint64 stored_value = 0;
    bool filled = false;
};
