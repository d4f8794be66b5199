/*
 * Builds the dry-contact tab: a count spin and, for each contact, an exclusive pair of radio
 * buttons choosing normally closed (НЗ) or normally open (НР). fill sets the count and checks one
 * button per contact from a bit mask in which 1 means open. mask_value and
 * append_snmp_write_requests turn the buttons back into that mask. Only rows below the count are
 * enabled, through dry_contacts_count_change_slot, which does nothing while disable_absent has set
 * snmp_lock. Only the count has an As_Read; the mask is always rebuilt from the buttons.
 */
#include "settings/Dry_Contacts_Widget.h"

#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Accessible_Names.h"
#include "settings/Snmp_Presence.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace {
const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}
}

Dry_Contacts_Widget::Dry_Contacts_Widget(QWidget *parent) : QWidget(parent)
{
    // The upper bound is the number of rows, so the count runs from zero to every contact.
    count_spin = Form_Widgets::spin(0, contacts, QStringLiteral("От 0 до 16"));
    revert_button = Form_Widgets::revert_button();

    QWidget *count_row = new QWidget;
    QGridLayout *count_grid = new QGridLayout(count_row);
    QLabel *count_label = Form_Widgets::plain_label(QStringLiteral("Количество \"сухих\" контактов"));
    count_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    count_grid->addWidget(count_label, 0, 0);
    count_grid->addWidget(count_spin, 0, 1);
    count_grid->addItem(Form_Widgets::spacer(), 0, 2);

    QWidget *table = new QWidget;
    QGridLayout *table_grid = new QGridLayout(table);
    table_grid->setHorizontalSpacing(20);
    QLabel *number_header = new QLabel(QStringLiteral("№ контакта"));
    number_header->setFont(Form_Widgets::bold_font());
    QLabel *state_header = new QLabel(QStringLiteral("Состояние норма"));
    state_header->setFont(Form_Widgets::bold_font());
    table_grid->addWidget(number_header, 0, 0);
    table_grid->addWidget(state_header, 0, 1, 1, 2);
    for (int n = 1; n <= contacts; ++n) {
        QLabel *label = Form_Widgets::plain_label(QStringLiteral("Контакт ") + QString::number(n));
        QRadioButton *closed = new QRadioButton(QStringLiteral("НЗ"));
        QRadioButton *open = new QRadioButton(QStringLiteral("НР"));
        closed->setFont(Form_Widgets::font());
        open->setFont(Form_Widgets::font());
        // each row's pair named by its contact
        closed->setAccessibleName(label->text() + QStringLiteral(": ") + closed->text());
        open->setAccessibleName(label->text() + QStringLiteral(": ") + open->text());
        // Owned by this widget. Being exclusive, checking one button of a row unchecks the other,
        // and the ids let closed_button and open_button find the pair by row index.
        QButtonGroup *group = new QButtonGroup(this);
        group->setExclusive(true);
        group->addButton(closed, closed_id);
        group->addButton(open, open_id);
        table_grid->addWidget(label, n, 0);
        table_grid->addWidget(closed, n, 1);
        table_grid->addWidget(open, n, 2);
        contact_labels << label;
        contact_groups << group;
        // toggled fires whenever the choice changes, including when fill checks a button, so a
        // fill can enable the revert button.
        connect(closed, &QRadioButton::toggled, this, &Dry_Contacts_Widget::activate_reset_btn_slot);
        connect(open, &QRadioButton::toggled, this, &Dry_Contacts_Widget::activate_reset_btn_slot);
    }

    QWidget *content = new QWidget;
    QGridLayout *grid = new QGridLayout(content);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(count_row, 0, 0);
    grid->addWidget(table, 1, 0);
    grid->addWidget(Form_Widgets::line(), 2, 0);
    grid->addWidget(revert_button, 3, 0, Qt::AlignLeft);
    QScrollArea *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    QGridLayout *tab_grid = new QGridLayout(this);
    tab_grid->addWidget(scroll, 0, 0);

    // Later count changes, by the user or by fill, enable or disable rows through this connection.
    connect(count_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Dry_Contacts_Widget::dry_contacts_count_change_slot);
    connect(count_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Dry_Contacts_Widget::activate_reset_btn_slot);
    // Applies the spin's starting value, so rows at or past it start disabled.
    if (!snmp_lock)
        dry_contacts_count_change_slot(count_spin->value());
    Accessible_Names::name_by_labels(this);
}

Dry_Contacts_Widget::~Dry_Contacts_Widget() = default;

QRadioButton *Dry_Contacts_Widget::closed_button(int contact) const
{
    // Row indices are zero-based: contact n sits at index n - 1.
    return qobject_cast<QRadioButton *>(contact_groups.at(contact)->button(closed_id));
}

QRadioButton *Dry_Contacts_Widget::open_button(int contact) const
{
    return qobject_cast<QRadioButton *>(contact_groups.at(contact)->button(open_id));
}

void Dry_Contacts_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

void Dry_Contacts_Widget::dry_contacts_count_change_slot(int count)
{
    if (snmp_lock)
        return;
    for (int i = 0; i < contacts; ++i) {
        // Row i (contact i + 1) is enabled only below count, so count 3 enables contacts 1 to 3.
        const bool on = i < count;
        contact_labels.at(i)->setEnabled(on);
        closed_button(i)->setEnabled(on);
        open_button(i)->setEnabled(on);
    }
}

void Dry_Contacts_Widget::fill(const Settings_File_Image &image)
{
    const qint64 count = image.value(field("dry_contact_count"));
    count_spin->setValue(int(count));
    count_read.remember(count_spin->value(), count);
    const qint64 mask = image.value(field("dry_contact_normal_states"));
    for (int i = 0; i < contacts; ++i)
        ((mask >> i) & 1 ? open_button(i) : closed_button(i))->setChecked(true);
    // A stored count above the row count is capped one past it, which still enables every row.
    dry_contacts_count_change_slot(int(qMin<qint64>(count, contacts + 1)));
}

qint64 Dry_Contacts_Widget::count_value() const
{
    return count_read.value(count_spin->value(), count_spin->value());
}

quint16 Dry_Contacts_Widget::mask_value() const
{
    quint16 mask = 0;
    for (int i = 0; i < contacts; ++i) {
        // Any row whose closed button is not checked counts as open, so a row with neither button
        // checked sets its bit.
        if (!closed_button(i)->isChecked())
            mask |= quint16(1u << i);
    }
    return mask;
}

void Dry_Contacts_Widget::write_to_settings(Device_Settings &settings) const
{
    settings.set_value(field("dry_contact_count"), count_value());
    settings.set_value(field("dry_contact_normal_states"), mask_value());
}

void Dry_Contacts_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                                     SNMP_Set_Request_List &list) const
{
    if (count_spin->isEnabled() && count_value() != image.value(field("dry_contact_count")))
        list.add_snmp_set_request(QStringLiteral("stDryContactsNumber.0"), QString::number(count_value()));
    // Starts from the stored mask, so bits of disabled rows, and any bits above the rows, go back
    // as stored.
    quint16 mask = quint16(image.value(field("dry_contact_normal_states")));
    bool changed = false;
    for (int i = 0; i < contacts; ++i) {
        const quint16 bit = quint16(1u << i);
        // changed is set only when a bit actually flips: a closed row clears a set bit, and an
        // open row sets a clear one. For example, stored 0x0001 with contact 1 now closed sends 0.
        if (closed_button(i)->isEnabled() && closed_button(i)->isChecked()) {
            changed |= (mask & bit) != 0;
            mask &= quint16(~bit);
        } else if (open_button(i)->isEnabled() && open_button(i)->isChecked() && !(mask & bit)) {
            mask |= bit;
            changed = true;
        }
    }
    if (changed)
        list.add_snmp_set_request(QStringLiteral("stDryContactsMode.0"), QString::number(mask));
}

void Dry_Contacts_Widget::disable_absent(const Snmp_Settings_Result &found)
{
    // When require returns false, the lock is set and every radio button is disabled; the count
    // spin and row labels are left as they are.
    if (Snmp_Presence::require(found, "stDryContactsMode", {}))
        return;
    snmp_lock = true;
    for (int i = 0; i < contacts; ++i) {
        closed_button(i)->setEnabled(false);
        open_button(i)->setEnabled(false);
    }
}

void Dry_Contacts_Widget::enable_all_controls()
{
    for (int i = 0; i < contacts; ++i) {
        closed_button(i)->setEnabled(true);
        open_button(i)->setEnabled(true);
    }
    snmp_lock = false;
    // Reapplies the current count, so rows past it are disabled again.
    dry_contacts_count_change_slot(count_spin->value());
}
