/*
 * Holds the fixed write plan as a static table of runs built on first use, and finds a run by the
 * word it starts at. Settings_Write starts at word 0 and moves on by each run's length, so only
 * run starts are ever looked up.
 */
#include "link/Settings_Write_Plan.h"

#include "link/Settings_Write_Flags.h"

const QVector<Settings_Write_Plan::Step> &Settings_Write_Plan::steps()
{
    using F = Settings_Write_Flags;
    static const char between_passwords[] = "Между паролем меню и паролем мониторинга";
    // Each run starts where the one before ends (0 + 2 = 2, 2 + 2 = 4, ..., 604 + 63 = 667, ...,
    // 820 + 61 = 881), so stepping by run length from 0 reaches every entry and stops at 881.
    static const QVector<Step> table{
        {0, 2, -1, "Первый регистр"},
        {2, 2, F::Menu_Password, "Пароль меню"},
        {4, 100, -1, between_passwords},
        {104, 100, -1, between_passwords},
        {204, 100, -1, between_passwords},
        {304, 100, -1, between_passwords},
        {404, 100, -1, between_passwords},
        {504, 100, -1, between_passwords},
        {604, 63, -1, between_passwords},
        {667, 3, F::Monitoring_Password, "Пароль мониторинга"},
        {670, 61, -1, "Между паролем мониторинга и community"},
        {731, 5, F::Read_Community, "Сommunity read"},
        {736, 5, F::Write_Community, "Сommunity write"},
        {741, 39, -1, "После Сommunity write"},
        {780, 5, F::Admin_Auth_Password, "Admin 1"},
        {785, 5, F::Admin_Priv_Password, "Admin 2"},
        {790, 5, -1, "Engin Name"},
        {795, 5, F::Engineer_Auth_Password, "Engin 1"},
        {800, 5, F::Engineer_Priv_Password, "Engin 2"},
        {805, 5, -1, "Operat Name"},
        {810, 5, F::Operator_Auth_Password, "Operat 1"},
        {815, 5, F::Operator_Priv_Password, "Operat 2"},
        {820, 61, -1, "End"},
    };
    return table;
}

const Settings_Write_Plan::Step *Settings_Write_Plan::step_at(int index)
{
    // Linear search over the 23 runs; an index inside a run but not at its start gives nullptr.
    for (const Step &s : steps()) {
        if (s.word_index == index)
            return &s;
    }
    return nullptr;
}
