/*
 * Helpers for tests that check a connection enables and disables the same six MainWindow widgets
 * together.
 */
#pragma once

#include "app/MainWindow.h"

#include <QList>
#include <QWidget>

// The pages a connection unlocks and locks again.
inline QList<QWidget *> connected_pages(MainWindow &w)
{
    return {w.parameters_page, w.battery_tests_page, w.settings_page,
            w.monitoring_page, w.settings_panel,     w.time_widget};
}

inline bool all_pages_enabled(MainWindow &w)
{
    for (QWidget *page : connected_pages(w))
        if (!page->isEnabled())
            return false;
    return true;
}

// False means all six are disabled; when this and all_pages_enabled are both false, the pages are
// in a mixed state.
inline bool any_page_enabled(MainWindow &w)
{
    for (QWidget *page : connected_pages(w))
        if (page->isEnabled())
            return true;
    return false;
}
