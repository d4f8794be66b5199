/*
 * Reads the current state of the settings widgets into an HTML table, then lays that HTML out as
 * an A4 PDF. Each section function reads one widget through its public members and returns rows
 * built by Section, which escapes every label and value; rich_text opens the table, joins the
 * sections in a fixed order and closes it. Several rows appear only when a related choice is on,
 * and whether battery groups exist, read once, decides the load, contactor and rectifier rows. pdf
 * lays the HTML out once at 96 dpi and paints it page by page into a 300 dpi PDF writer; write_pdf
 * saves the bytes through Workbook_File.
 */
#include "reports/Settings_Report.h"

#include "journal/Battery_Tests_Settings.h"
#include "reports/Workbook_File.h"
#include "settings/AB_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/DZU_Widget.h"
#include "settings/Dry_Contacts_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Temperature_Widget.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>
#include <QTextDocument>

namespace {

// value forms
QString text(const QLineEdit *edit) { return edit->text(); }
QString text(const QComboBox *combo) { return combo->currentText(); }
// The displayed text, with any prefix or suffix, unlike integer and decimal, which print the value
// itself.
QString text(const QAbstractSpinBox *spin) { return spin->text(); }
QString integer(const QSpinBox *spin) { return QString::number(spin->value()); }
// Six significant digits without trailing zeros: 2.25 gives "2.25", 54.0 gives "54".
QString decimal(const QDoubleSpinBox *spin) { return QString::number(spin->value(), 'g', 6); }
QString yes_no(bool on) { return on ? QStringLiteral("Да") : QStringLiteral("Нет"); }
QString yes_no(const QAbstractButton *box) { return yes_no(box->isChecked()); }
QString yes_no(const QGroupBox *group) { return yes_no(group->isChecked()); }
QString duration(const QSpinBox *spin)
{
    const QString value = integer(spin);
    return spin->value() == 0 ? value + QStringLiteral(" (неограниченно)") : value;
}

// One section of the table: its grey header row, then its rows.
class Section
{
public:
    // The header row spans both table columns; its title is escaped like every cell.
    explicit Section(const QString &title)
        : html(QStringLiteral("<tr style='background: #c8c8c8;'><th colspan=2>") + title.toHtmlEscaped()
               + QStringLiteral("</th></tr>"))
    {
    }

    // Label and value are escaped, so a typed description holding "<" or "&" shows as text, not
    // markup; returning *this lets rows chain.
    Section &row(const QString &label, const QString &value)
    {
        html += QStringLiteral("<tr><td>") + label.toHtmlEscaped() + QStringLiteral("</td><td>")
                + value.toHtmlEscaped() + QStringLiteral("</td></tr>");
        return *this;
    }

    // Both arguments are evaluated before the call, so the value's widget is read even when the
    // row is left out and must exist.
    Section &row_if(bool condition, const QString &label, const QString &value)
    {
        return condition ? row(label, value) : *this;
    }

    // the events of one mask column: the title spans their rows; without events the title's
    // cell alone, with a row span of 0
    Section &mask_block(const QString &title, const QStringList &events)
    {
        // The first event shares the title's row; each later one opens its own row, covered by the
        // title's rowspan: three events give rowspan=3 and three table rows.
        html += QStringLiteral("<tr><td rowspan=") + QString::number(events.size()) + QStringLiteral(">")
                + title.toHtmlEscaped() + QStringLiteral("</td>");
        for (int i = 0; i < events.size(); ++i)
            html += (i ? QStringLiteral("<tr><td>") : QStringLiteral("<td>")) + events.at(i).toHtmlEscaped()
                    + QStringLiteral("</td></tr>");
        return *this;
    }

    QString html;
};

QString general(const General_Settings_Widget &w)
{
    return Section(QStringLiteral("Общее"))
        .row(QStringLiteral("Серийный номер ЭПУ"), text(w.serial_edit))
        .row(QStringLiteral("Описание"), text(w.description_edit))
        .row(QStringLiteral("Часовой пояс"), w.time_zone_texts.value(w.time_zone_combo->currentIndex()))
        .row(QStringLiteral("Летнее время"), yes_no(w.summer_time_check))
        .html;
}

QString events(const Accident_Masks_Widget &w)
{
    // the checked events of each column, in table order, hidden rows included
    QVector<QStringList> checked(8);
    // Rows and columns are bounded by the box table and the eight lists; value(r) yields an empty
    // text for a row without one.
    for (int r = 0; r < w.row_boxes.size(); ++r)
        for (int c = 0; c < checked.size() && c < w.row_boxes.at(r).size(); ++c)
            if (w.row_boxes.at(r).at(c)->isChecked())
                checked[c] << w.row_texts.value(r);
    // The combo's current index is taken as the number of signal relays.
    const int relays = w.relay_count_box->currentIndex();
    Section s(QStringLiteral("События"));
    s.row(QStringLiteral("Звуковой сигнал при аварии"), yes_no(w.buzzer_box))
        .row(QStringLiteral("Количество сигнальных реле"), text(w.relay_count_box))
        .mask_block(QStringLiteral("Маски аварий 1 ст."), checked.at(0))
        .mask_block(QStringLiteral("Маски аварий 2 ст."), checked.at(1));
    // Columns 0 and 1 hold the stage-1 and stage-2 masks and relay k uses column k + 1: with
    // relays at 3, relays 1 to 3 show columns 2 to 4.
    for (int k = 1; k <= 6 && k <= relays; ++k)
        s.mask_block(QStringLiteral("Маски реле %1 ст.").arg(k), checked.at(k + 1));
    return s.html;
}

bool battery_groups_present(const AB_Widget &w)
{
    // Battery groups count as present unless the group count combo shows the text "0".
    return w.group_count_combo->currentText() != QLatin1String("0");
}

QString battery(const AB_Widget &w)
{
    const bool present = battery_groups_present(w);
    Section s(QStringLiteral("АБ"));
    s.row(QStringLiteral("Количество групп АБ"), text(w.group_count_combo));
    // With no groups only the count row is written.
    if (!present)
        return s.html;
    s.row(QStringLiteral("2В элементов в группе, В"), integer(w.element_count_spin))
        .row(QStringLiteral("Емкость одной группы АБ, Ач"), integer(w.capacity_spin))
        .row(QStringLiteral("Зарядный ток АБ"), decimal(w.charge_current_spin))
        .row(QStringLiteral("Напряжение содержания АБ, В"), decimal(w.float_voltage_spin))
        .row(QStringLiteral("Напряжение глубокого разряда, В"), decimal(w.deep_discharge_spin))
        .row(QStringLiteral("Напряжение выравнивающего заряда, В"), decimal(w.equalize_voltage_spin))
        .row(QStringLiteral("Максимальная длительность выравнивающего заряда, ч"), duration(w.equalize_time_spin))
        .row(QStringLiteral("Номинальный ток шунта АБ, А"), text(w.shunt_combo))
        .row(QStringLiteral("Индивидуальный шунт групп АБ"), yes_no(w.individual_shunt_check))
        .row(QStringLiteral("Термокомпенсация"), yes_no(w.thermocomp_group))
        .row_if(w.thermocomp_group->isChecked(), QStringLiteral("Коэффициент термокомпенсация, мВ/эл/С"),
                decimal(w.thermocomp_spin))
        .row(QStringLiteral("Ускоренный заряд"), yes_no(w.boost_group))
        .row_if(w.boost_group->isChecked(), QStringLiteral("Напряжение ускоренного заряда, В"),
                decimal(w.boost_voltage_spin))
        .row_if(w.boost_group->isChecked(), QStringLiteral("Максимальная длительность ускоренного заряда, ч"),
                duration(w.boost_time_spin))
        .row(QStringLiteral("Контроль элементов АБ (СКЭБ)"), yes_no(w.skeb_group));
    // Without SKEB the Li-Ion rows end the section; with it the block and deviation rows follow
    // instead.
    if (!w.skeb_group->isChecked()) {
        s.row(QStringLiteral("Li-Ion АБ"), text(w.li_ion_combo))
            .row(QStringLiteral("Количество BMS"), integer(w.bms_count_spin));
        return s.html;
    }
    s.row(QStringLiteral("Количество 2В элементов в блоке"), text(w.block_combo))
        .row(QStringLiteral("Допустимое отклонение напряжения вверх, В"), decimal(w.deviation_up_spin))
        .row(QStringLiteral("Допустимое отклонение напряжения вниз, В"), decimal(w.deviation_down_spin));
    // The count combo's index serves as the group count, capped by the address spins: index 2 with
    // 4 spins gives groups 1 and 2.
    const int groups = qMin(w.group_count_combo->currentIndex(), w.skeb_address_spins.size());
    for (int g = 0; g < groups; ++g)
        s.row(QStringLiteral("Адрес группы %1").arg(g + 1), integer(w.skeb_address_spins.at(g)));
    // Channel rows are also capped by the channel combos.
    for (int g = 0; g < groups && g < w.skeb_channel_combos.size(); ++g)
        s.row(QStringLiteral("Канал группы %1").arg(g + 1), text(w.skeb_channel_combos.at(g)));
    return s.html;
}

QString load(const Load_Widget &w, bool battery_present)
{
    // The load voltage row appears only when there are no battery groups.
    return Section(QStringLiteral("Нагрузка"))
        .row(QStringLiteral("Количество аппаратов защиты нагрузки"), integer(w.device_count_spin))
        .row_if(!battery_present, QStringLiteral("Напряжение нагрузки, В"), decimal(w.load_voltage_spin))
        .html;
}

QString contactors(const Contactors_Widget &w)
{
    static const QStringList names = {QStringLiteral("BLVD"), QStringLiteral("LLVD1"),
                                      QStringLiteral("LLVD2"), QStringLiteral("LLVD3")};
    Section s(QStringLiteral("Контакторы"));
    s.row(QStringLiteral("Количество контакторов"), text(w.count_combo))
        .row(QStringLiteral("Режим управления контакторами"), text(w.mode_combo));
    // The count combo's index, capped at the four names, picks contactors in name order: index 2
    // gives BLVD and LLVD1, three rows each.
    const int count = qMin(w.count_combo->currentIndex(), int(names.size()));
    for (int k = 0; k < count; ++k)
        s.row(QStringLiteral("Напряжение отключения %1, В").arg(names.at(k)), decimal(w.voltage_spins.at(k)))
            .row(QStringLiteral("Время отключения %1, мин").arg(names.at(k)), integer(w.time_spins.at(k)))
            .row(QStringLiteral("Емкость отключения %1, %").arg(names.at(k)), integer(w.capacity_spins.at(k)));
    return s.html;
}

QString rectifiers(const DZU_Widget &w, bool battery_present)
{
    // The energy-efficiency row appears only with battery groups.
    return Section(QStringLiteral("ДЗУ"))
        .row(QStringLiteral("Количество ДЗУ"), integer(w.count_spin))
        .row(QStringLiteral("Тип ДЗУ"), text(w.type_combo))
        .row_if(battery_present, QStringLiteral("Разрешить энергоэффективность"), yes_no(w.energy_efficiency_check))
        .row(QStringLiteral("Включить отложенный запуск"), yes_no(w.delayed_start_check))
        .row(QStringLiteral("Время отложенного запуска, с"), integer(w.delay_spin))
        .html;
}

QString mains(const Network_Widget &w)
{
    // Each flag decides its own yes/no row and the rows that depend on it.
    const bool sensor = w.digital_sensor_check->isChecked();
    const bool lightning = w.lightning_check->isChecked();
    return Section(QStringLiteral("Сеть"))
        .row(QStringLiteral("Количество фаз сети"), text(w.phase_combo))
        .row(QStringLiteral("Цифровой датчик сети"), yes_no(sensor))
        .row_if(sensor, QStringLiteral("Максимальное напряжение, В"), integer(w.max_voltage_spin))
        .row_if(sensor, QStringLiteral("Минимальное напряжение, В"), integer(w.min_voltage_spin))
        .row(QStringLiteral("Установлена грозозащита"), yes_no(lightning))
        .row_if(lightning, QStringLiteral("Аварийное положение грозозащиты"), text(w.lightning_position_combo))
        .html;
}

QString temperature(const Temperature_Widget &w)
{
    // Any combo index other than 0 adds the limit, hysteresis and T2 rows.
    const bool two = w.sensor_count_combo->currentIndex() != 0;
    return Section(QStringLiteral("Температура"))
        .row(QStringLiteral("Количество датчиков температуры"), text(w.sensor_count_combo))
        .row_if(two, QStringLiteral("Максимальная температура"), decimal(w.max_temperature_spin))
        .row_if(two, QStringLiteral("Минимальная температура"), decimal(w.min_temperature_spin))
        .row_if(two, QStringLiteral("Гистерезис"), decimal(w.hysteresis_spin))
        .row_if(two, QStringLiteral("Использовать Т2 при термокомпенсации"), yes_no(w.use_t2_check))
        .html;
}

QString dry_contacts(const Dry_Contacts_Widget &w)
{
    Section s(QStringLiteral("Сухие контакты"));
    s.row(QStringLiteral("Количество \"сухих\" контактов"), integer(w.count_spin));
    // Contacts are capped at Dry_Contacts_Widget::contacts; each row shows the closed button's
    // text when it is checked, else the open button's text.
    const int count = qMin(w.count_spin->value(), int(Dry_Contacts_Widget::contacts));
    for (int i = 0; i < count; ++i) {
        const QAbstractButton *closed = w.closed_button(i);
        s.row(QStringLiteral("Контакт ") + QString::number(i + 1),
              closed->isChecked() ? closed->text() : w.open_button(i)->text());
    }
    return s.html;
}

QString monitoring_general(const General_Monitoring &w)
{
    return Section(QStringLiteral("Мониторинг (Общее)"))
        .row(QStringLiteral("IP-адрес"), text(w.ip_edit))
        .row(QStringLiteral("Маска"), text(w.mask_edit))
        .row(QStringLiteral("Шлюз"), text(w.gateway_edit))
        .row(QStringLiteral("MAC-адрес"), text(w.mac_edit))
        .row(QStringLiteral("Адрес RS485"), text(w.rs485_spin))
        .row(QStringLiteral("Разрешить Modbus TCP"), yes_no(w.modbus_check))
        .row(QStringLiteral("Разрешить WEB-интерфейс"), yes_no(w.web_check))
        .row(QStringLiteral("Разрешить обновление ПО"), yes_no(w.firmware_check))
        .html;
}

// no community, user name or password
QString monitoring_snmp(const SNMP_Monitoring_Widget &w)
{
    Section s(QStringLiteral("Мониторинг (SNMP)"));
    s.row(QStringLiteral("Версия SNMP"), text(w.version_combo))
        .row(QStringLiteral("Протокол аутентификации"), text(w.auth_combo))
        .row(QStringLiteral("Протокол приватности"), text(w.privacy_combo));
    // One pair of rows per trap, bounded by both lists; the address row appears only for an
    // enabled trap.
    for (int t = 0; t < w.trap_checks.size() && t < w.trap_edits.size(); ++t) {
        const QString trap = QStringLiteral("Trap №%1").arg(t + 1);
        s.row(QStringLiteral("Рассылка ") + trap, yes_no(w.trap_checks.at(t)))
            .row_if(w.trap_checks.at(t)->isChecked(), trap + QStringLiteral(" IP-адрес"), text(w.trap_edits.at(t)));
    }
    return s.html;
}

QString short_test(const Battery_Tests_Settings &w)
{
    return Section(QStringLiteral("Настройки короткого батарейного теста"))
        .row(QStringLiteral("Напряжение завершения теста, В"), decimal(w.short_end_voltage))
        .row(QStringLiteral("Длительность, мин"), integer(w.short_duration))
        .row(QStringLiteral("Запускать периодично"), yes_no(w.short_periodic))
        .row(QStringLiteral("Период теста, дней"), integer(w.short_period_days))
        .row(QStringLiteral("Первый запуск"), text(w.short_first_start))
        .html;
}

QString standard_test(const Battery_Tests_Settings &w)
{
    return Section(QStringLiteral("Настройки стандартного батарейного теста"))
        .row(QStringLiteral("Напряжение завершения теста, В"), decimal(w.standart_end_voltage))
        .row(QStringLiteral("Поддерживать заданный ток разряда"), yes_no(w.standart_fixed_current_on))
        .row(QStringLiteral("Ток разряда, А"), integer(w.standart_discharge_current))
        .row(QStringLiteral("Минимальный ток разряда, %С10"), decimal(w.standart_min_current))
        .row(QStringLiteral("Запускать периодично"), yes_no(w.standart_periodic))
        .row(QStringLiteral("Период теста, месяцев"), integer(w.standart_period_months))
        .row(QStringLiteral("Первый запуск"), text(w.standart_first_start))
        .html;
}

}

QString Settings_Report::rich_text(const Settings_Page &settings, const Monitoring_Page &monitoring,
                                   const Battery_Tests_Settings &battery_tests)
{
    // Read once and passed on, so load, contactors and rectifiers agree on it.
    const bool battery_present = battery_groups_present(*settings.ab_widget);
    // The sections supply only table rows; the table opened here closes after the last one.
    QString html = QStringLiteral("<h1 align='center'>Настройки контроллера КРД-7</h1><br>"
                                  "<table width='600' border='1' cellpadding='2' "
                                  "style='border-collapse: collapse;'>");
    html += general(*settings.general_widget);
    html += events(*settings.events_widget);
    html += battery(*settings.ab_widget);
    html += load(*settings.load_widget, battery_present);
    // Without battery groups the contactor section is left out entirely.
    if (battery_present)
        html += contactors(*settings.contactors_widget);
    html += rectifiers(*settings.dzu_widget, battery_present);
    html += mains(*settings.network_widget);
    html += temperature(*settings.temperature_widget);
    html += dry_contacts(*settings.dry_contacts_widget);
    html += monitoring_general(*monitoring.general_tab);
    html += monitoring_snmp(*monitoring.snmp_tab);
    html += short_test(battery_tests);
    html += standard_test(battery_tests);
    html += QStringLiteral("</table>");
    return html;
}

QByteArray Settings_Report::pdf(const QString &rich_text)
{
    // the document is laid out once at 96 dpi, in pages of A4 less 2 cm margins, and each page
    // is drawn scaled onto the 300 dpi writer with its number at the bottom right
    const qreal layout_dpi = 96;
    // 2 cm at 96 dpi: 2 / 2.54 × 96 ≈ 75.6 layout pixels.
    const qreal margin = 2 / 2.54 * layout_dpi;
    // A 1×1 image at 96 dpi (96 / 0.0254 ≈ 3780 dots per metre) is the paint device the layout
    // measures text against, so fonts are measured at 96 dpi.
    QImage layout_device(1, 1, QImage::Format_RGB32);
    layout_device.setDotsPerMeterX(qRound(layout_dpi / 0.0254));
    layout_device.setDotsPerMeterY(qRound(layout_dpi / 0.0254));

    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Zero writer margins let width and height cover the whole A4 sheet; the margin lives in
        // the document instead.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        // 300 / 96 = 3.125 writer pixels per layout pixel.
        const qreal scale = writer.resolution() / layout_dpi;
        // The page in layout pixels: A4 at 300 dpi, about 2480 × 3508, divided by 3.125 gives
        // about 794 × 1123.
        const QSizeF page(writer.width() / scale, writer.height() / scale);

        // page size and margin first: the text is then laid out once, not again for each
        QTextDocument document;
        document.documentLayout()->setPaintDevice(&layout_device);
        document.setPageSize(page);
        document.setDocumentMargin(margin);
        document.setHtml(rich_text);
        const int pages = document.pageCount();

        QPainter painter;
        if (!painter.begin(&writer))
            return QByteArray();
        // From here on the painter works in layout pixels.
        painter.scale(scale, scale);
        // the page number in the document's font, sized for the layout's resolution
        QFont number_font = document.defaultFont();
        // A font set in points is turned into pixels at 96 dpi (12 pt gives 16 px), since a point
        // size would resolve at the writer's 300 dpi and then be enlarged again by the painter's
        // scale; a font without a point size stays as it is.
        if (number_font.pointSizeF() > 0)
            number_font.setPixelSize(qMax(1, qRound(number_font.pointSizeF() * layout_dpi / 72)));
        painter.setFont(number_font);
        QAbstractTextDocumentLayout::PaintContext context;
        // The text colour is fixed to black rather than taken from the default palette.
        context.palette.setColor(QPalette::Text, Qt::black);
        for (int i = 0; i < pages; ++i) {
            // The first page exists once the painter begins; each later one needs newPage.
            if (i > 0 && !writer.newPage())
                return QByteArray();
            // Page i is the band of the continuous layout starting at i × page height; translating
            // by its top draws it at the top of the sheet, and the clip keeps the next band's text
            // out.
            const QRectF sheet(QPointF(0, i * page.height()), page);
            painter.save();
            painter.translate(0, -sheet.top());
            painter.setClipRect(sheet);
            context.clip = sheet;
            document.documentLayout()->draw(&painter, context);
            // Restoring drops translation and clip, so the number is drawn in page coordinates.
            painter.restore();
            // The number box ends one margin from the right edge and fills the upper half of the
            // bottom margin: about 718 wide, from about 1047 to 1085 down.
            painter.drawText(QRectF(0, page.height() - margin, page.width() - margin, margin / 2),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
        }
        if (!painter.end())
            return QByteArray();
    }
    // The writer's block has ended, so the writer is gone and the buffer holds all it wrote.
    buffer.close();
    const QByteArray bytes = buffer.data();
    // Bytes that do not open with the PDF header count as failure and give an empty array, which
    // write_pdf treats as nothing to save.
    return bytes.startsWith("%PDF") ? bytes : QByteArray();
}

bool Settings_Report::write_pdf(const QString &rich_text, const QString &path)
{
    const QByteArray bytes = pdf(rich_text);
    // An empty result leaves the file untouched and reports false.
    if (bytes.isEmpty())
        return false;
    return Workbook_File::write_bytes(path, bytes);
}
