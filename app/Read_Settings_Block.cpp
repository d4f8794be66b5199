/*
 * Ties a settings model's read signals to the window. Each image_read refills every form from the
 * model's own image, held by reference and not copied. Each read_done is logged and passed on as
 * read_finish.
 */
#include "app/Read_Settings_Block.h"

#include "link/Settings_Model.h"
#include "settings/Settings_Form_List.h"

#include <QDebug>
#include <QGridLayout>
#include <QPushButton>

Read_Settings_Block::Read_Settings_Block(Settings_Model *model, QWidget *parent)
    : QWidget(parent), layout(new QGridLayout(this)),
      read_button(new QPushButton(QStringLiteral("Считать настройки"))), model(model),
      settings_image(model->image)
{
    layout->addWidget(read_button, 0, 0);
    connect(model, &Settings_Model::image_read, this, &Read_Settings_Block::fill_all_widgets);
    connect(model, &Settings_Model::read_done, this, [this]() {
        qDebug() << "Settings READ";
        emit read_finish();
    });
}

Read_Settings_Block::~Read_Settings_Block() = default;

void Read_Settings_Block::fill_all_widgets()
{
    // forms stays null until the main window sets it, so a read that arrives earlier fills
    // nothing.
    if (forms)
        forms->fill_all(settings_image);
}
