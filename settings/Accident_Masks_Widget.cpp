/*
 * Builds and runs the event-mask tab: a scrolled table with one row of check boxes per controller
 * event and one box column per mask, plus the buzzer box, the relay-count combo and the row
 * filters. The constructor builds the table once; fill copies an image's values and masks into the
 * boxes and records them in row_states and the As_Read holders as the comparison base.
 * write_to_settings copies every box into the settings' mask blocks, while the SNMP path sends
 * only the boxes and values that differ from that base. The filter slots show or hide whole row
 * widgets and then re-hide the fixed hidden row and renew the stripes, so any change to the row
 * set should end with those two steps.
 */
#include "settings/Accident_Masks_Widget.h"

#include "link/Device_Settings.h"
#include "link/Event_Mask_Table.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "settings/Striped_Rows_Widget.h"
#include "widgets/Hidden_Subtree_Lock.h"
#include "widgets/CustomComboBox.h"
#include "widgets/Accessible_Names.h"
#include "settings/Snmp_Presence.h"
#include "snmp/Snmp_Settings_Decoder.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// One box column per mask column: column 0 and 1 are the alarm levels, the rest are the relay
// columns that set_relay_columns shows or hides.
constexpr int columns = Event_Mask_Table::column_count;
constexpr int caption_minimum = 300;

// Looks up a settings field by its name in the shared field table; fill, write_to_settings and the
// SNMP requests use it so that they all address the same field.
const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

// the geometry every row of the table shares: caption, then eight cells of one width
struct Row_Geometry
{
    // These defaults only hold until build_table measures the real box, font and button sizes.
    int height = 20;
    int caption_width = caption_minimum;
    int cell_width = 80;
    int box_width = 16;
    int box_height = 16;

    // Cell x positions follow from the caption width: with caption 300 and cell 80, column 2
    // starts at 300 + 2 * 80 = 460.
    int cell_x(int column) const { return caption_width + column * cell_width; }
    int width() const { return caption_width + columns * cell_width; }
};

// Each row is a plain fixed-size widget whose children are placed by absolute geometry, so every
// row must share one geometry for the columns to line up.
QWidget *row_widget(const Row_Geometry &g, QWidget *parent)
{
    QWidget *row = new QWidget(parent);
    row->setFixedSize(g.width(), g.height);
    return row;
}

} // namespace

Accident_Masks_Widget::Accident_Masks_Widget(QWidget *parent) : QWidget(parent)
{
    relay_count = 6;
    // Until the first fill or load the comparison base is all clear: each column gets a zeroed
    // mask block of the table's set size.
    reference_masks = QVector<QByteArray>(columns, QByteArray(Event_Mask_Table::set_size, '\0'));
    row_texts = Event_Mask_Table::row_texts();
    // object_names is indexed [column][row], the reverse of row_boxes, and must keep the table's
    // row order because the SNMP requests pair the two by index.
    object_names.resize(columns);
    for (int c = 0; c < columns; ++c) {
        object_names[c].reserve(Event_Mask_Table::row_count);
        for (int r = 0; r < Event_Mask_Table::row_count; ++r)
            object_names[c] << Event_Mask_Table::object_name(r, c);
    }

    const QFont tab_font = Form_Widgets::font();
    buzzer_box = new QCheckBox;
    relay_count_box = Form_Widgets::combo({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                           QStringLiteral("6")}, 50);
    // Index 6 matches relay_count = 6; it is set before the signals are connected, so no slot runs
    // here.
    relay_count_box->setCurrentIndex(6);
    category_box = Form_Widgets::combo(Event_Mask_Table::category_texts());
    category_box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    only_checked_box = new QCheckBox(QStringLiteral("Показать только включенные"));
    only_unchecked_box = new QCheckBox(QStringLiteral("Показать только отключенные"));
    for (QCheckBox *box : {only_checked_box, only_unchecked_box}) {
        box->setFont(tab_font);
        box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    }
    revert_button = Form_Widgets::revert_button();

    QGridLayout *controls = new QGridLayout;
    controls->addWidget(Form_Widgets::plain_label(QStringLiteral("Включить звуковой сигнал при аварии:")), 0, 0);
    controls->addWidget(buzzer_box, 0, 1);
    controls->addItem(Form_Widgets::spacer(), 0, 2);
    controls->addWidget(Form_Widgets::plain_label(QStringLiteral("Количество сигнальных реле:")), 1, 0);
    controls->addWidget(relay_count_box, 1, 1);
    QLabel *show_label = Form_Widgets::plain_label(QStringLiteral("Показать:"));
    show_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    controls->addWidget(show_label, 2, 0);
    controls->addWidget(category_box, 2, 1);
    controls->addItem(Form_Widgets::spacer(), 2, 2);

    // build_table must run before the connections below, because they iterate over the column
    // buttons it creates and the layout places the table_area it creates.
    build_table();

    QGridLayout *hint_grid = new QGridLayout;
    hint_grid->setAlignment(Qt::AlignRight);
    hint_grid->addItem(Form_Widgets::spacer(), 0, 0);
    QLabel *hint = new QLabel(
        QStringLiteral("Для ненастроенных параметров маска событий автоматически сбрасывается при записи"));
    hint->setStyleSheet(QStringLiteral("QLabel{color: #646464; font-style: italic}"));
    hint_grid->addWidget(hint, 0, 1);
    QGridLayout *view_grid = new QGridLayout;
    view_grid->setAlignment(Qt::AlignLeft);
    view_grid->addWidget(only_checked_box, 0, 0);
    view_grid->addWidget(only_unchecked_box, 0, 1);
    view_grid->addItem(Form_Widgets::spacer(), 0, 2);

    QGridLayout *main_grid = new QGridLayout(this);
    main_grid->addLayout(controls, 0, 0);
    main_grid->addWidget(table_area, 1, 0, 1, 7);
    main_grid->addLayout(hint_grid, 2, 0);
    main_grid->addLayout(view_grid, 3, 0);
    main_grid->addWidget(Form_Widgets::line(), 4, 0, 1, 7);
    main_grid->addWidget(revert_button, 5, 0);

    // The category filter is keyed by the combo's text, which Event_Mask_Table::category_of_text
    // maps back to a category index.
    connect(category_box, &QComboBox::currentTextChanged, this, &Accident_Masks_Widget::show_masks_slot);
    connect(relay_count_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Accident_Masks_Widget::rele_count_change_slot);
    // Any edit of the relay count or the buzzer enables the revert button; the column change
    // itself goes through rele_count_change_slot.
    connect(relay_count_box, &QComboBox::currentTextChanged, this, &Accident_Masks_Widget::activate_reset_btn_slot);
    connect(only_checked_box, &QCheckBox::stateChanged, this, &Accident_Masks_Widget::only_checked_slot);
    connect(only_unchecked_box, &QCheckBox::stateChanged, this, &Accident_Masks_Widget::only_unchecked_slot);
    connect(buzzer_box, &QCheckBox::stateChanged, this, &Accident_Masks_Widget::activate_reset_btn_slot);
    for (QPushButton *b : qAsConst(clear_column_buttons))
        connect(b, &QPushButton::clicked, this, &Accident_Masks_Widget::reset_checkbox_column);
    for (QPushButton *b : qAsConst(set_column_buttons))
        connect(b, &QPushButton::clicked, this, &Accident_Masks_Widget::set_checkbox_column);

    // The table's hidden row starts hidden; every filter slot hides it again afterwards, because
    // showing a category makes all of its rows visible again.
    hide_row_by_text(Event_Mask_Table::rows().at(Event_Mask_Table::hidden_row).text);
    restripe_rows();
    Accessible_Names::name_by_labels(this);
}

Accident_Masks_Widget::~Accident_Masks_Widget() = default;

void Accident_Masks_Widget::hold_table_while_hidden()
{
    Hidden_Subtree_Lock::attach(this, table_body);
}

void Accident_Masks_Widget::build_table()
{
    table_area = new QScrollArea;
    table_area->setWidgetResizable(true);
    table_body = new Striped_Rows_Widget;

    // one probe of each kind gives the sizes every row shares
    Row_Geometry g;
    // The probe box is never shown; it only supplies the style's check-box size.
    QCheckBox probe;
    const QSize box_size = probe.sizeHint();
    g.box_width = box_size.width();
    g.box_height = box_size.height();
    // The row height is the taller of the box and one line of text, plus 4 px: for a 16 px box and
    // 18 px text, rows are 22 px high.
    g.height = qMax(box_size.height(), QFontMetrics(font()).height()) + 4;
    const QFontMetrics caption_metrics(font());
    int caption = caption_minimum;
    for (const QString &text : qAsConst(row_texts))
        caption = qMax(caption, caption_metrics.horizontalAdvance(text) + 12);
    g.caption_width = caption;
    QFont header_font = font();
    header_font.setBold(true);
    header_font.setPixelSize(12);
    const QFontMetrics header_metrics(header_font);
    QPushButton set_probe(QStringLiteral("Установить все"));
    QPushButton clear_probe(QStringLiteral("Снять все"));
    // a cell as wide as the longer button text with its frame and a few pixels a side (not the
    // style's roomier button size), or a header with a small gap: six columns then fit the
    // window at its default size
    const QFontMetrics button_metrics(set_probe.font());
    // The frame width is counted on both sides, plus 3 px a side, added to the wider of the two
    // button texts.
    const int button_room = 2 * set_probe.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 * 3;
    int cell = qMax(button_metrics.horizontalAdvance(set_probe.text()),
                    button_metrics.horizontalAdvance(clear_probe.text())) + button_room;
    for (int c = 0; c < columns; ++c)
        cell = qMax(cell, header_metrics.horizontalAdvance(Event_Mask_Table::column_header(c)) + 4);
    g.cell_width = cell;
    // The widths are kept in members because set_relay_columns later recomputes the row width from
    // them.
    caption_width = g.caption_width;
    cell_width = g.cell_width;

    QVBoxLayout *layout = new QVBoxLayout(table_body);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // rows 0 to 2: "Установить все", "Снять все", the headers
    QWidget *set_row = row_widget(g, table_body);
    QWidget *clear_row = row_widget(g, table_body);
    // The button rows may be taller than an event row, so the header rows get their own heights.
    const int button_height = qMax(set_probe.sizeHint().height(), g.height);
    set_row->setFixedHeight(button_height);
    clear_row->setFixedHeight(button_height);
    QWidget *header_row = row_widget(g, table_body);
    header_row->setFixedHeight(header_metrics.height() + 8);
    QLabel *title = new QLabel(QStringLiteral("Маски событий"), header_row);
    title->setStyleSheet(QStringLiteral("QLabel{font: bold 12px;}"));
    title->setGeometry(0, 0, g.caption_width, header_row->height());
    // The title takes index 0 of column_headers, so the header of box column c is at index c + 1.
    column_headers << title;
    for (int c = 0; c < columns; ++c) {
        const QString header_text = Event_Mask_Table::column_header(c);
        QPushButton *set = new QPushButton(QStringLiteral("Установить все"), set_row);
        // The accessible name joins the button text with its column header, so the screen reader
        // can tell the eight identical buttons apart.
        set->setAccessibleName(set->text() + QStringLiteral(", ") + header_text);
        set->setGeometry(g.cell_x(c), 0, g.cell_width, button_height);
        set_column_buttons << set;
        QPushButton *clear = new QPushButton(QStringLiteral("Снять все"), clear_row);
        clear->setAccessibleName(clear->text() + QStringLiteral(", ") + header_text);
        clear->setGeometry(g.cell_x(c), 0, g.cell_width, button_height);
        clear_column_buttons << clear;
        QLabel *header = new QLabel(Event_Mask_Table::column_header(c), header_row);
        header->setStyleSheet(QStringLiteral("QLabel{font: bold 12px;}"));
        header->setGeometry(g.cell_x(c), 0, g.cell_width, header_row->height());
        column_headers << header;
    }
    header_rows = {set_row, clear_row, header_row};
    for (QWidget *w : qAsConst(header_rows))
        layout->addWidget(w);

    QStringList column_texts;
    for (int c = 0; c < columns; ++c)
        column_texts << Event_Mask_Table::column_header(c);

    // the 299 event rows: caption and eight boxes placed by hand, no layout per row; each box
    // named by its row and column
    row_labels.reserve(Event_Mask_Table::row_count);
    row_boxes.reserve(Event_Mask_Table::row_count);
    row_widgets.reserve(Event_Mask_Table::row_count);
    // The box is centred vertically in its row.
    const int box_y = (g.height - g.box_height) / 2;
    for (int r = 0; r < Event_Mask_Table::row_count; ++r) {
        QWidget *row = row_widget(g, table_body);
        QLabel *caption_label = new QLabel(row_texts.at(r), row);
        caption_label->setGeometry(4, 0, g.caption_width - 4, g.height);
        QVector<QCheckBox *> boxes;
        boxes.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            QCheckBox *box = new QCheckBox(row);
            // Each box's accessible name joins its row caption and column header.
            box->setAccessibleName(row_texts.at(r) + QStringLiteral(", ") + column_texts.at(c));
            box->setGeometry(g.cell_x(c) + 4, box_y, g.box_width, g.box_height);
            connect(box, &QCheckBox::stateChanged, this, &Accident_Masks_Widget::activate_reset_btn_slot);
            boxes << box;
        }
        row_labels << caption_label;
        row_boxes << boxes;
        row_widgets << row;
        // A new row starts with state 0, so all boxes count as clear until the first fill or load.
        row_states << 0;
        layout->addWidget(row);
    }
    // The trailing stretch keeps the rows packed at the top when the table is shorter than the
    // scroll area.
    layout->addStretch(1);
    // The table body keeps the row list to paint the stripes; restripe_rows must be called after
    // rows are hidden or shown.
    table_body->rows = row_widgets;
    table_area->setWidget(table_body);
}

void Accident_Masks_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

bool Accident_Masks_Widget::row_shown(int row) const
{
    // isHidden reflects only the row's own hide flag, so a row counts as shown even while the
    // whole tab is off screen.
    return !row_widgets.at(row)->isHidden();
}

bool Accident_Masks_Widget::row_grey(int row) const
{
    return table_body->grey_row(row);
}

void Accident_Masks_Widget::hide_row_by_text(const QString &text)
{
    // Every row with this caption is hidden, not just the first one.
    for (int r = 0; r < row_texts.size(); ++r) {
        if (row_texts.at(r) == text)
            row_widgets.at(r)->hide();
    }
}

void Accident_Masks_Widget::restripe_rows()
{
    table_body->restripe();
}

void Accident_Masks_Widget::show_masks_slot(const QString &text)
{
    // An unknown text gives a negative category; the rows then keep their present visibility and
    // are only re-hidden and restriped.
    const int category = Event_Mask_Table::category_of_text(text);
    if (category >= 0)
        show_category_rows(category);
    hide_row_by_text(row_texts.at(Event_Mask_Table::hidden_row));
    restripe_rows();
}

void Accident_Masks_Widget::show_category_rows(int category)
{
    if (category < 0 || category >= Event_Mask_Table::category_count)
        return;
    for (int r = 0; r < row_widgets.size(); ++r)
        row_widgets.at(r)->setVisible(Event_Mask_Table::in_category(r, category));
    if (only_checked_box->isChecked())
        only_checked_slot(Qt::Checked);
}

void Accident_Masks_Widget::hide_rows_by_ticks(bool hide_ticked)
{
    // Only the two level columns and the relay columns now shown are looked at: with relay_count
    // 3, columns 0 to 4 decide whether a row counts as ticked.
    const int visible_columns = qMin(relay_count + 2, columns);
    for (int r = 0; r < row_widgets.size(); ++r) {
        // Rows already hidden by the category or by another filter are skipped, so the filter only
        // narrows the current view.
        if (!row_shown(r))
            continue;
        bool ticked = false;
        for (int c = 0; c < visible_columns && !ticked; ++c)
            ticked = row_boxes.at(r).at(c)->isChecked();
        if (ticked == hide_ticked)
            row_widgets.at(r)->hide();
    }
}

void Accident_Masks_Widget::only_checked_slot(int state)
{
    // The two view filters exclude each other. Unticking the other box runs its own slot first,
    // and that slot shows the category's rows again, so the pass below works on the whole
    // category.
    if (only_unchecked_box->isChecked() && only_checked_box->isChecked())
        only_unchecked_box->setChecked(false);
    // Unticking reverts to the category's full row set; ticking keeps only the visible rows that
    // have at least one tick.
    if (state == Qt::Unchecked)
        show_masks_slot(category_box->currentText());
    else if (state == Qt::Checked)
        hide_rows_by_ticks(false);
    hide_row_by_text(row_texts.at(Event_Mask_Table::hidden_row));
    restripe_rows();
}

void Accident_Masks_Widget::only_unchecked_slot(int state)
{
    // The mirror of only_checked_slot: it clears the other filter first, then hides every visible
    // row that has a tick.
    if (only_checked_box->isChecked() && only_unchecked_box->isChecked())
        only_checked_box->setChecked(false);
    if (state == Qt::Unchecked)
        show_masks_slot(category_box->currentText());
    else if (state == Qt::Checked)
        hide_rows_by_ticks(true);
    hide_row_by_text(row_texts.at(Event_Mask_Table::hidden_row));
    restripe_rows();
}

// The combo index is the relay count itself, since the combo lists 0 to 6 in order.
void Accident_Masks_Widget::rele_count_change_slot(int index)
{
    set_relay_columns(index);
    hide_row_by_text(row_texts.at(Event_Mask_Table::hidden_row));
    restripe_rows();
}

void Accident_Masks_Widget::set_relay_columns(int count)
{
    // Counts above the number of relay columns are ignored and the columns stay as they are; fill
    // relies on this for values that are out of range.
    if (count < 0 || count > columns - 2)
        return;
    relay_count = count;
    for (int k = 1; k <= columns - 2; ++k) {
        // Relay k is box column k + 1 and header k + 2, since the title and the two level columns
        // come first. With count 2, columns 2 and 3 are shown and 4 to 7 are hidden.
        const int c = k + 1;
        const bool shown = k <= count;
        // Columns whose header and first-row box already match are skipped, so the full pass over
        // every row only runs for the columns that change.
        if (column_headers.at(c + 1)->isHidden() == !shown && row_boxes.first().at(c)->isHidden() == !shown)
            continue;
        column_headers.at(c + 1)->setHidden(!shown);
        set_column_buttons.at(c)->setHidden(!shown);
        clear_column_buttons.at(c)->setHidden(!shown);
        for (const QVector<QCheckBox *> &boxes : qAsConst(row_boxes))
            boxes.at(c)->setHidden(!shown);
    }
    // the hidden relay columns are the last ones: the rows end after the shown ones
    const int width = caption_width + (2 + count) * cell_width;
    if (!row_widgets.isEmpty() && row_widgets.first()->width() == width)
        return;
    for (QWidget *row : header_rows + row_widgets)
        row->setFixedWidth(width);
}

bool Accident_Masks_Widget::set_box(QCheckBox *box, bool on)
{
    if (box->isChecked() == on)
        return false;
    // Blocking the box's signal keeps each box from calling activate_reset_btn_slot itself; the
    // callers check the return value and send one notice instead.
    const QSignalBlocker blocker(box);
    box->setChecked(on);
    return true;
}

void Accident_Masks_Widget::set_column(int column, bool on)
{
    if (column < 0 || column >= columns)
        return;
    bool changed = false;
    for (int r = 0; r < row_boxes.size(); ++r) {
        QCheckBox *box = row_boxes.at(r).at(column);
        // Only rows visible now and boxes in shown columns are set, so filtered-out rows and
        // hidden relay columns keep their state.
        if (row_shown(r) && !box->isHidden())
            changed |= set_box(box, on);
    }
    if (changed)
        activate_reset_btn_slot();
}

void Accident_Masks_Widget::reset_checkbox_column()
{
    // The column comes from the clicked button's position in its list; if the sender is not one of
    // them, indexOf gives -1 and set_column does nothing.
    set_column(clear_column_buttons.indexOf(qobject_cast<QPushButton *>(sender())), false);
}

void Accident_Masks_Widget::set_checkbox_column()
{
    set_column(set_column_buttons.indexOf(qobject_cast<QPushButton *>(sender())), true);
}

void Accident_Masks_Widget::take_reference(const Settings_File_Image &image)
{
    // The image's masks are reduced to the bits that carry a row before they become the reference.
    for (int c = 0; c < columns; ++c)
        reference_masks[c] = Event_Mask_Table::rows_only(image.alarm_mask(c));
    for (int r = 0; r < row_states.size(); ++r) {
        // Only the low byte of a row's state is replaced by the reference bits; any higher bits
        // are kept.
        int state = row_states.at(r) & ~0xFF;
        for (int c = 0; c < columns; ++c) {
            if (Event_Mask_Table::row_bit(reference_masks.at(c), r))
                state |= 1 << c;
        }
        row_states[r] = state;
    }
}

void Accident_Masks_Widget::fill(const Settings_File_Image &image)
{
    const qint64 buzzer = image.value(field("buzzer_enable"));
    // Only bit 0 of the stored word drives the box; As_Read keeps the raw word next to what the
    // box shows.
    buzzer_box->setChecked(buzzer & 1);
    buzzer_read.remember(buzzer_box->isChecked(), buzzer);

    const qint64 relays = image.value(field("signal_relay_count"));
    // A count above the relay columns reaches set_relay_columns, which then leaves the columns
    // unchanged, while the combo is set to -1 and shows no entry.
    set_relay_columns(int(qMin<qint64>(relays, columns)));
    relay_count_box->setCurrentIndex(relays <= columns - 2 ? int(relays) : -1);
    relay_count_read.remember(relay_count_box->currentIndex(), relays);
    // The count sent to the live alarm page is capped at the number of relay columns.
    emit relay_count_filled(int(qMin<qint64>(relays, columns - 2)));

    // The reference is taken before the boxes are set, because the boxes are copied from
    // row_states, which take_reference rewrites.
    take_reference(image);
    bool changed = false;
    for (int r = 0; r < row_boxes.size(); ++r) {
        const QVector<QCheckBox *> &boxes = row_boxes.at(r);
        for (int c = 0; c < columns; ++c)
            changed |= set_box(boxes.at(c), row_states.at(r) & (1 << c));
    }
    if (changed)
        activate_reset_btn_slot();
}

void Accident_Masks_Widget::load_accident_masks(const Settings_File_Image &image)
{
    // Unlike fill, the boxes are not touched, so after this the user's unsaved ticks differ from
    // the new base and are sent by the next SNMP write.
    take_reference(image);
}

qint64 Accident_Masks_Widget::buzzer_value() const
{
    // As_Read gets the box state and its plain 0/1 word, and decides from its record of the fill
    // which of that and the word as read is returned.
    return buzzer_read.value(buzzer_box->isChecked(), buzzer_box->isChecked() ? 1 : 0);
}

qint64 Accident_Masks_Widget::relay_count_value() const
{
    const int i = relay_count_box->currentIndex();
    // An index of -1, after an out-of-range count was read, offers the stored value as the
    // candidate, so the count read is written back unchanged.
    return relay_count_read.value(i, i < 0 ? relay_count_read.stored() : i);
}

void Accident_Masks_Widget::write_to_settings(Device_Settings &settings) const
{
    for (int c = 0; c < columns; ++c) {
        // The block is read from the settings first, so that set_row_bit only replaces the row
        // bits.
        QByteArray block = settings.alarm_mask(c);
        for (int r = 0; r < row_boxes.size(); ++r)
            Event_Mask_Table::set_row_bit(block, r, row_boxes.at(r).at(c)->isChecked());
        settings.set_alarm_mask(c, block);
    }
    settings.set_value(field("buzzer_enable"), buzzer_value());
    settings.set_value(field("signal_relay_count"), relay_count_value());
}

void Accident_Masks_Widget::append_snmp_mask_write_requests(SNMP_Set_Request_List &list) const
{
    // A disabled table means the controller sent no mask objects, so no mask writes are sent.
    if (!table_area->isEnabled())
        return;
    // The loop is bounded by both the object-name count and the row count, so a shorter name list
    // cannot be indexed past its end.
    for (int r = 0; r < object_names.at(0).size() && r < row_boxes.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const bool ticked = row_boxes.at(r).at(c)->isChecked();
            // A box is sent only when it differs from its bit in row_states, the base from the
            // last fill or load, and its value goes as "1" or "0".
            if (ticked != bool(row_states.at(r) & (1 << c)))
                list.add_snmp_set_request(object_names.at(c).at(r),
                                          ticked ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
}

void Accident_Masks_Widget::append_snmp_buzzer_and_relay_requests(const Settings_File_Image &image,
                                                                  SNMP_Set_Request_List &list) const
{
    // Unlike the masks, the buzzer and the relay count are compared with the image's stored
    // values, and only while their editors are enabled.
    if (buzzer_box->isEnabled() && buzzer_value() != image.value(field("buzzer_enable")))
        list.add_snmp_set_request(QStringLiteral("psBuzzerEnable.0"), QString::number(buzzer_value()));
    if (relay_count_box->isEnabled() && relay_count_value() != image.value(field("signal_relay_count")))
        list.add_snmp_set_request(QStringLiteral("stSignalRelayAmount.0"), QString::number(relay_count_value()));
}

void Accident_Masks_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                                       SNMP_Set_Request_List &list) const
{
    // The mask requests go first, then the buzzer and the relay count.
    append_snmp_mask_write_requests(list);
    append_snmp_buzzer_and_relay_requests(image, list);
}

void Accident_Masks_Widget::enable_all_controls()
{
    buzzer_box->setEnabled(true);
    relay_count_box->setEnabled(true);
    // This enables the table as a whole; disable_absent may later turn it off again.
    table_area->setEnabled(true);
}

void Accident_Masks_Widget::disable_absent(const Snmp_Settings_Result &found)
{
    Snmp_Presence::require(found, "psBuzzerEnable", {buzzer_box});
    Snmp_Presence::require(found, "stSignalRelayAmount", {relay_count_box});
    // no mask object came: the boxes show the masks as they were, not the controller's
    if (found.masks_absent)
        table_area->setEnabled(false);
}
