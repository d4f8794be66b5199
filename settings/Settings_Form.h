#pragma once

class Device_Settings;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;
struct Snmp_Settings_Result;

// What every settings form offers the main window: the fill from the settings as last read, the
// collector into the record, the SNMP set requests of its changed editors, its "Отменить" button
// and the re-enabling of the editors that an SNMP settings read may have disabled. The forms are
// widgets that inherit this besides QWidget.
class Settings_Form
{
public:
    virtual ~Settings_Form() = default;

    // the image as last read into the editors
    virtual void fill(const Settings_File_Image &image) = 0;
    // the editors into the record
    virtual void write_to_settings(Device_Settings &settings) const = 0;
    // set requests for the enabled editors whose value differs from the image
    virtual void append_snmp_write_requests(const Settings_File_Image &image,
                                            SNMP_Set_Request_List &list) const = 0;
    // "Отменить": enabled by the first edit after a fill
    virtual QPushButton *form_revert_button() const = 0;
    // enables the editors whose availability an SNMP settings read decides
    virtual void enable_all_controls() {}
    // after an SNMP settings read (and enable_all_controls()): disables the editors of the
    // objects the agent does not have; a group whose anchor object it lacks stays locked against
    // the form's own enable rules until enable_all_controls()
    virtual void disable_absent(const Snmp_Settings_Result &found) { (void)found; }

    // fills the form and then disables its revert button, which the fill may have enabled
    // through the editors' change signals
    void revert_to(const Settings_File_Image &image);
};
