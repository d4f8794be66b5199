#pragma once

#include <QVector>

// The runs of words of the settings register image that a write sends, in order. They cover the
// 881 words without gaps; a run with a flag is sent only when that write flag is set.
class Settings_Write_Plan
{
public:
    struct Step
    {
        int word_index;
        int words;
        int flag;          // write flag that decides the step, -1: always written
        const char *label; // for the debug stream
    };

    static const QVector<Step> &steps();
    // the step that begins at this word index, nullptr when none does
    static const Step *step_at(int word_index);
};
