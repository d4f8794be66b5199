/*
 * Shows the controller's alarms and signal relays in two tabbed tables. bind() ties the widget to
 * a values model and a settings image. When the model reports the Alarms block changed, the
 * content is rebuilt from the live alarm values and the settings' alarm masks and relay count, and
 * the tables are refilled only when it differs from what is shown. After every such update the
 * alarms button, when one is set, is recoloured from the alarm table's row count.
 */
#include "parameters/Accidents_And_Events_Widget.h"

#include "parameters/Accidents_Widget.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Rele_Widget.h"
#include "widgets/Tool_Bar_Button.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// the table's rows and the texts of its columns from first on
void fill(QTableWidget *table, int rows, const Alarm_Table_Content &content, int first,
          int columns)
{
    // Rows that a column's list does not reach stay empty. Example: 5 rows with a list of 3 texts
    // fills rows 0 to 2 only.
    table->clearContents();
    table->setRowCount(rows);
    for (int c = 0; c < columns; ++c) {
        const QStringList &texts = content.texts[size_t(first + c)];
        for (int k = 0; k < rows && k < texts.size(); ++k)
            table->setItem(k, c, new QTableWidgetItem(texts[k]));
    }
}

bool same(const Alarm_Table_Content &a, const Alarm_Table_Content &b)
{
    return a.texts == b.texts && a.alarm_rows == b.alarm_rows && a.relay_rows == b.relay_rows
           && a.relays_shown == b.relays_shown;
}

} // namespace

Accidents_And_Events_Widget::Accidents_And_Events_Widget(QWidget *parent) : QWidget(parent)
{
    accidents_widget = new Accidents_Widget;
    rele_widget = new Rele_Widget;
    tabs = new QTabWidget;
    tabs->addTab(accidents_widget, QStringLiteral("Аварии"));
    tabs->addTab(rele_widget, QStringLiteral("Сигнальные реле"));
    QGridLayout *layout = new QGridLayout(this);
    layout->addWidget(tabs, 0, 0);
}

Accidents_And_Events_Widget::~Accidents_And_Events_Widget() = default;

void Accidents_And_Events_Widget::bind(const Live_Values_Model *values,
                                       const Settings_File_Image *image)
{
    // Links to the previous model are cut, so a rebind never leaves two models driving the tables.
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = values;
    settings = image;
    connect(model, &Live_Values_Model::block_changed, this,
            &Accidents_And_Events_Widget::on_block_changed);
}

int Accidents_And_Events_Widget::active_alarm_rows() const
{
    return accidents_widget->table->rowCount();
}

void Accidents_And_Events_Widget::on_block_changed(Live_Block key)
{
    if (!model || !settings || key != Live_Block::Alarms)
        return;
    relay_count = Live_Settings::relay_count(*settings);
    update_tables(Alarm_Table_Content::build(model->values().alarms.live,
                                             Live_Settings::alarm_masks(*settings), relay_count));
}

void Accidents_And_Events_Widget::update_tables(const Alarm_Table_Content &content)
{
    // the same lists as last time: the tables stay as they are
    if (!anything_shown || !same(content, shown)) {
        // Texts 0 and 1 fill the alarm table; texts from 2 onward, one per relay column, fill the
        // relay table.
        fill(accidents_widget->table, content.alarm_rows, content, 0, 2);
        fill(rele_widget->table, content.relay_rows, content, 2, Alarm_Table_Content::max_relays);
        // A negative relays_shown leaves the column visibility as it was.
        if (content.relays_shown >= 0)
            for (int r = 0; r < Alarm_Table_Content::max_relays; ++r)
                rele_widget->table->setColumnHidden(r, r >= content.relays_shown);
        shown = content;
        anything_shown = true;
    }
    // Runs on every alarm update, whether or not the tables changed; it reads the alarm row count
    // from the table just filled.
    colour_button();
}

void Accidents_And_Events_Widget::colour_button()
{
    Tool_Bar_Button *b = alarms_button;
    if (!b)
        return;
    // Active is read from the button's current colour: an active button keeps its active
    // background, and only its text turns to the alarm colour while there are alarms. Example: an
    // inactive button with 2 alarm rows gets the alarm background and the normal text.
    const bool active = b->background_color == b->active_color;
    const bool alarms = active_alarm_rows() > 0;
    const QString &background = active ? b->active_color : alarms ? b->alarm_color : b->normal_color;
    const QString &text = alarms && active ? b->alarm_text_color : b->normal_text_color;
    // the look it has already: its caption is not restyled
    if (b->background_color == background && b->text_color == text)
        return;
    if (alarms) {
        b->text_color = active ? b->alarm_text_color : b->normal_text_color;
        if (active)
            b->set_active_color();
        else
            b->set_alarm_color();
        return;
    }
    b->text_color = b->normal_text_color;
    if (active)
        b->set_active_color();
    else
        b->set_normal_color();
}
