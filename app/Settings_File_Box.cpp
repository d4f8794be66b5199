/*
 * Chooses Modal_Dialogs::critical or information by the result's critical flag and passes its
 * title and text through unchanged; an empty text returns before any box is shown.
 */
#include "app/Settings_File_Box.h"

#include "link/Settings_File.h"
#include "widgets/Modal_Dialogs.h"

void Settings_File_Box::show(QWidget *parent, const Settings_File_Result &result)
{
    if (result.text.isEmpty())
        return;
    if (result.critical)
        Modal_Dialogs::critical(parent, result.title, result.text);
    else
        Modal_Dialogs::information(parent, result.title, result.text);
}
