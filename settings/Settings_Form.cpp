/*
 * Fills a form from an image and leaves its revert button disabled.
 */
#include "settings/Settings_Form.h"

#include <QPushButton>

void Settings_Form::revert_to(const Settings_File_Image &image)
{
    fill(image);
    form_revert_button()->setEnabled(false);
}
