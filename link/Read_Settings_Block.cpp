/*
 * Decodes the register bytes of a settings read into the image, then fills the forms and the
 * editable record from it, each only when the main window has set it.
 */
#include "link/Read_Settings_Block.h"

#include "link/Device_Settings.h"
#include "link/Settings_Read_Image.h"
#include "settings/Settings_Form_List.h"

#include <QDebug>
#include <QGridLayout>
#include <QPushButton>

Read_Settings_Block::Read_Settings_Block(QWidget *parent)
    : QWidget(parent), layout(new QGridLayout(this)),
      read_button(new QPushButton(QStringLiteral("Считать настройки")))
{
    layout->addWidget(read_button, 0, 0);
}

Read_Settings_Block::~Read_Settings_Block() = default;

void Read_Settings_Block::parse_settings_image(const QByteArray &data)
{
    Settings_Read_Image::decode(data, settings_image);
    fill_all_widgets();
    // The record is refreshed after the forms, and read_finish is emitted last, so a listener
    // finds the image, the forms and the record already filled.
    if (editable_record)
        editable_record->take_from_image(settings_image);
    qDebug() << "Settings READ";
    emit read_finish();
}

void Read_Settings_Block::fill_all_widgets()
{
    if (forms)
        forms->fill_all(settings_image);
}
